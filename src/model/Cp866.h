#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The character that a code (0..255) stands for in CP866, the DOS Cyrillic
// code page, in UTF-8; U+FFFD when the system cannot decode it.
std::string Cp866Character(int code);

// What a CP866 screen draws for a code: its character, and a house for 127 (DEL).
std::string Cp866ScreenCharacter(int code);

// What to show a user for a code: its screen character, or a name where the character
// has no visible glyph (32, 255).
std::string Cp866Name(int code);

// Text that cannot be written in CP866; the message names the character.
class ECp866Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a character CP866 lacks prints as: ordinary typography gets a
// readable stand-in ("-" for dashes, '"' for quotes, "..." for an ellipsis, a
// space for no-break and thin spaces); empty for every other character.
std::string_view Cp866StandIn(char32_t codePoint);

// Text in a charset iconv knows, as CP866 codes, piece by piece: one byte per
// character, a character CP866 lacks as its stand-in or else '?', and so is
// every byte that is not text in the charset. Input in CP866 itself passes as
// it is.
class TCp866Encoder {
 public:
  // What printed as '?': a character, or a byte that is no text in the charset.
  struct TMissing {
    char32_t Value = 0;  // the code point, or the invalid byte
    bool InvalidByte = false;
    std::size_t At = 0;  // where its first '?' is in the codes

    friend bool operator==(const TMissing&, const TMissing&) = default;
  };

  // Raises ECp866Error when the system does not know the charset.
  explicit TCp866Encoder(const std::string& charset = "UTF-8");
  ~TCp866Encoder();
  TCp866Encoder(const TCp866Encoder&) = delete;
  TCp866Encoder& operator=(const TCp866Encoder&) = delete;

  // Appends the codes of the next piece of the text; a character cut at the
  // end of the piece waits for the next one.
  void Encode(std::string_view piece, std::string& codes);
  // The end of the text: a character left unfinished is invalid bytes.
  void Finish(std::string& codes);
  // Each character and byte that printed as '?', once, in the order they came.
  const std::vector<TMissing>& Missing() const { return MissingList; }
  // How many bytes were no text in the charset, each time they came.
  std::size_t InvalidBytes() const { return InvalidCount; }

 private:
  void Decode(std::string_view input, std::string& codes, bool last);
  void AddMissing(char32_t value, bool invalidByte, std::string& codes);

  void* Decoder = nullptr;  // iconv_t, from the charset to code points
  bool PassThrough = false;
  bool Started = false;  // whether any text came yet
  std::string Unfinished;
  std::u32string CodePoints;
  std::vector<TMissing> MissingList;
  std::size_t InvalidCount = 0;
  std::set<std::pair<bool, char32_t>> Seen;
  // Codes appended before this call, and the size of the caller's codes when it began.
  std::size_t Written = 0;
  std::size_t Base = 0;
};

// How a missing character or byte is named in messages: «€» (U+20AC), байт 0xFF.
std::string MissingName(const TCp866Encoder::TMissing& missing);

// One message naming them all: the characters CP866 lacks, then the bytes
// that are not UTF-8.
std::string Cp866MissingMessage(const std::vector<TCp866Encoder::TMissing>& missing);

// UTF-8 text as CP866 codes, one byte per character, characters CP866 lacks
// as their stand-ins. Raises ECp866Error naming at once every other character
// that CP866 lacks and every byte that is not UTF-8.
std::string Cp866Encode(std::string_view utf8);

// "U+20AC": how a character's code point is named in messages.
std::string CodePointName(char32_t codePoint);

// The character of a code point, in UTF-8.
std::string CodePointUtf8(char32_t codePoint);

// The code whose character, screen character or name (as Cp866Name gives it) text is;
// -1 for none.
int Cp866Code(const std::string& text);
