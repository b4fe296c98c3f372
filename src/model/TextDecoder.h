#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Text that cannot be read or printed; the message says why.
class ETextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a character prints as where the printer lacks its glyph: ordinary
// typography gets a readable stand-in ("-" for dashes, '"' for quotes, "..."
// for an ellipsis), signs that few fonts have their usual spelling ("°C" for
// ℃, "AZN" for ₼), no-break and thin spaces a space; empty for every other
// character.
std::u32string_view TypographyStandIn(char32_t codePoint);

// Text in a charset iconv knows, as the characters the printer prints, piece
// by piece. A character the printer has no glyph for is its stand-in
// (TypographyStandIn) where the printer has the stand-in's glyphs, or else '?'; so is
// every byte that is not text in the charset. No-break and thin spaces are
// spaces; control codes pass as they are.
class TTextDecoder {
 public:
  // What printed as '?': a character, or a byte that is no text in the charset.
  struct TMissing {
    char32_t Value = 0;  // the code point, or the invalid byte
    bool InvalidByte = false;
    std::size_t At = 0;  // where its first '?' is in the text

    friend bool operator==(const TMissing&, const TMissing&) = default;
  };
  // Whether the printer has a glyph for the character.
  using TPrintable = std::function<bool(char32_t character)>;

  // Raises ETextError when the system does not know the charset.
  TTextDecoder(const std::string& charset, TPrintable printable);
  ~TTextDecoder();
  TTextDecoder(const TTextDecoder&) = delete;
  TTextDecoder& operator=(const TTextDecoder&) = delete;

  // Appends the characters of the next piece of the text; a character cut
  // at the end of the piece waits for the next one.
  void Decode(std::string_view piece, std::u32string& text);
  // The end of the text: a character left unfinished is invalid bytes.
  void Finish(std::u32string& text);
  // Each character and byte that printed as '?', once, in the order they came.
  const std::vector<TMissing>& Missing() const { return MissingList; }
  // How many bytes were no text in the charset, each time they came.
  std::size_t InvalidBytes() const { return InvalidCount; }

 private:
  void Convert(std::string_view input, std::u32string& text, bool last);
  void PutAll(const char32_t* from, const char32_t* to, std::u32string& text);
  void Put(char32_t character, std::u32string& text);
  void AddMissing(char32_t value, bool invalidByte, std::u32string& text);

  TPrintable Printable;
  // For each character of the Basic Multilingual Plane that came so far: 1
  // when it passes as it is, 0 when not, -1 for one yet to come.
  std::vector<std::int8_t> Known;
  void* Decoder = nullptr;  // iconv_t, from the charset to code points; null for CP866
  bool Started = false;     // whether any text came yet
  std::string Unfinished;
  std::u32string CodePoints;
  std::vector<TMissing> MissingList;
  std::set<std::pair<bool, char32_t>> Seen;
  std::size_t InvalidCount = 0;
  // Characters appended before this call, and the size of the caller's text when it began.
  std::size_t Written = 0;
  std::size_t Base = 0;
};

// How a missing character or byte is named in messages: «€» (U+20AC), байт 0xFF.
std::string MissingName(const TTextDecoder::TMissing& missing);

// One message naming them all: the characters no source of the printer has,
// then the bytes that are not UTF-8.
std::string MissingMessage(const std::vector<TTextDecoder::TMissing>& missing);
