#include "Cp866.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "Translate.h"

std::string Cp866Character(int code) {
  const std::string replacement = "\xEF\xBF\xBD";  // U+FFFD
  if (code < 0 || code > 255) return replacement;
  iconv_t converter = ::iconv_open("UTF-8", "CP866");
  if (converter == reinterpret_cast<iconv_t>(-1)) return replacement;
  char in = static_cast<char>(code);
  char out[8];
  char* inPtr = &in;
  char* outPtr = out;
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof(out);
  const bool ok =
      ::iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
  ::iconv_close(converter);
  return ok ? std::string(out, outPtr) : replacement;
}

std::string Cp866ScreenCharacter(int code) { return code == 127 ? "⌂" : Cp866Character(code); }

std::string Cp866Name(int code) {
  switch (code) {
    case 32:
      return Translate("Cp866", "пробел");
    case 255:
      return Translate("Cp866", "неразрывный пробел");
    default:
      return Cp866ScreenCharacter(code);
  }
}

std::string CodePointName(char32_t codePoint) {
  char name[16];
  std::snprintf(name, sizeof(name), "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

namespace {

// Typography that CP866 lacks, and the spaces, which CP866 has only as code
// 255, where a printer's own set or a download font may show anything.
struct TStandIn {
  char32_t CodePoint;
  std::string_view Text;
};
constexpr TStandIn StandIns[] = {
    {0x2012, "-"},   {0x2013, "-"},  {0x2014, "-"},   // figure dash, en dash, em dash
    {0x00AB, "\""},  {0x00BB, "\""}, {0x201E, "\""},  // « » „
    {0x201C, "\""},  {0x201D, "\""},                  // “ ”
    {0x2018, "'"},   {0x2019, "'"},  {0x201A, "'"},   // ‘ ’ ‚
    {0x2026, "..."},                                  // …
    {0x00A0, " "},   {0x2007, " "},  {0x202F, " "},   // no-break spaces
    {0x2009, " "},                                    // thin space
};

// Code points as iconv writes them in this machine's byte order.
constexpr const char* CodePointCharset =
    std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";

}  // namespace

std::string CodePointUtf8(char32_t codePoint) {
  iconv_t converter = ::iconv_open("UTF-8", CodePointCharset);
  if (converter == reinterpret_cast<iconv_t>(-1)) return {};
  char* in = reinterpret_cast<char*>(&codePoint);
  std::size_t inLeft = sizeof(codePoint);
  char out[8];
  char* outPtr = out;
  std::size_t outLeft = sizeof(out);
  const bool ok =
      ::iconv(converter, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
  ::iconv_close(converter);
  return ok ? std::string(out, outPtr) : std::string();
}

std::string_view Cp866StandIn(char32_t codePoint) {
  // Asked for every character of a text: most are none of them.
  if (codePoint < 0xA0 || (codePoint > 0xBB && codePoint < 0x2007) || codePoint > 0x202F) return {};
  for (const TStandIn& standIn : StandIns) {
    if (standIn.CodePoint == codePoint) return standIn.Text;
  }
  return {};
}

int Cp866Code(const std::string& text) {
  for (int code = 0; code <= 255; ++code) {
    if (text == Cp866Name(code) || text == Cp866Character(code)) return code;
  }
  return -1;
}
