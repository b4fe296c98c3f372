#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FontFile.h"

// The glyphs a text queue prints the characters with that neither its font
// nor the printer has: each character of a wide repertoire as a download
// character, made once, when the queue is made, with the fill's rules.
class TGlyphBank {
 public:
  // The character's definition, or null when the bank lacks it.
  const TSymbolRecord* Find(char32_t character) const;
  // Adds the character, or puts the definition in place of the one it had.
  void Add(char32_t character, const TSymbolRecord& definition);
  // The same for a source's dots, encoded as the file's writer does; a blank
  // glyph, or none, is left out: a space needs none.
  void Add(char32_t character, const std::optional<TDots>& dots);
  std::size_t Size() const { return Definitions.size(); }
  const std::vector<std::pair<char32_t, TSymbolRecord>>& Glyphs() const { return Definitions; }

  // The bank as it travels with the queue, and back: nothing for bytes that
  // are no bank.
  std::string Bytes() const;
  static std::optional<TGlyphBank> FromBytes(std::string_view bytes);

  friend bool operator==(const TGlyphBank&, const TGlyphBank&) = default;

 private:
  std::vector<std::pair<char32_t, TSymbolRecord>> Definitions;  // by character
};

// The characters a bank holds where its source has them: Latin-1 and Latin
// Extended-A, modern Greek, Cyrillic (U+0400..U+04FF), typography,
// super- and subscripts, currency signs, letterlike symbols, number forms,
// arrows, mathematical operators, box drawing, blocks and geometric shapes,
// and what CP866 and PC437 hold of the rest. No ASCII: the printer has it.
const std::vector<char32_t>& BankRepertoire();

// What a bank is made from unless the user names another source.
inline constexpr const char* DefaultGlyphSource = "DejaVu Sans Mono";

// A source's dots for one character, nothing where it lacks the character.
using TCharacterDots = std::function<std::optional<TDots>(char32_t character)>;
// A source as a thread draws from it: each thread makes its own.
using TGlyphSource = std::function<TCharacterDots()>;

// Whether the character is one of the repertoire's.
bool InRepertoire(char32_t character);

// The bank of the characters the source has, of the repertoire or of those
// given, drawn on as many threads as the machine runs at once; where the
// system starts fewer, on those it starts and the calling thread.
TGlyphBank MakeGlyphBank(const TGlyphSource& source,
                         const std::vector<char32_t>& characters = BankRepertoire());
