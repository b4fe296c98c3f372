#pragma once

#include <cstddef>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CodePage.h"

// Text that cannot be written in a code page; the message names the character.
class ECodePageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What ordinary typography prints as where a code page lacks it, or where
// the page has it only among codes that a printer's own set or a download
// font may show as anything: "-" for dashes, '"' for quotes, "..." for an
// ellipsis, a space for no-break and thin spaces; empty for every other
// character.
std::string_view TypographyStandIn(char32_t codePoint);

// Text in a charset iconv knows, as codes of a code page, piece by piece: one
// byte per character, typography as its stand-in, a character the page lacks
// as '?', and so is every byte that is not text in the charset. Text in the
// page itself passes as it is.
class TCodePageEncoder {
 public:
  // What printed as '?': a character, or a byte that is no text in the charset.
  struct TMissing {
    char32_t Value = 0;  // the code point, or the invalid byte
    bool InvalidByte = false;
    std::size_t At = 0;  // where its first '?' is in the codes

    friend bool operator==(const TMissing&, const TMissing&) = default;
  };

  // Raises ECodePageError when the system does not know the charset.
  explicit TCodePageEncoder(const TCodePage& page, const std::string& charset = "UTF-8");
  ~TCodePageEncoder();
  TCodePageEncoder(const TCodePageEncoder&) = delete;
  TCodePageEncoder& operator=(const TCodePageEncoder&) = delete;

  const TCodePage& Page() const { return CodePage; }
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

  const TCodePage& CodePage;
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
std::string MissingName(const TCodePageEncoder::TMissing& missing);

// One message naming them all: the characters the page lacks, then the bytes
// that are not UTF-8.
std::string MissingMessage(const TCodePage& page,
                           const std::vector<TCodePageEncoder::TMissing>& missing);

// UTF-8 text as codes of the page, one byte per character, typography as its
// stand-ins. Raises ECodePageError naming at once every other character that
// the page lacks and every byte that is not UTF-8.
std::string EncodeText(const TCodePage& page, std::string_view utf8);
