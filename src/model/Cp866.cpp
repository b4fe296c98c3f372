#include "Cp866.h"

#include <iconv.h>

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

std::string Cp866Glyph(int code) { return code == 127 ? "⌂" : Cp866Character(code); }

std::string Cp866Name(int code) {
  switch (code) {
    case 32:
      return "пробел";
    case 255:
      return "неразрывный пробел";
    default:
      return Cp866Glyph(code);
  }
}

int Cp866Code(const std::string& text) {
  for (int code = 0; code <= 255; ++code) {
    if (text == Cp866Name(code) || text == Cp866Character(code)) return code;
  }
  return -1;
}
