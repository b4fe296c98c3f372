#include "Cp866.h"

#include <iconv.h>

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

namespace {

// The code point at the start of utf8 and the bytes it takes; {0, 0} when they are not UTF-8.
std::pair<char32_t, std::size_t> FirstCodePoint(std::string_view utf8) {
  iconv_t converter = ::iconv_open("UTF-32BE", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return {0, 0};
  char* inPtr = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  unsigned char out[4] = {};
  char* outPtr = reinterpret_cast<char*>(out);
  std::size_t outLeft = sizeof(out);
  // Room for one character: iconv stops after it.
  ::iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
  ::iconv_close(converter);
  if (outLeft != 0) return {0, 0};
  const char32_t codePoint = (char32_t{out[0]} << 24) | (char32_t{out[1]} << 16) |
                             (char32_t{out[2]} << 8) | char32_t{out[3]};
  return {codePoint, utf8.size() - inLeft};
}

}  // namespace

std::string CodePointName(char32_t codePoint) {
  char name[16];
  std::snprintf(name, sizeof(name), "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

std::string Cp866Encode(std::string_view utf8) {
  iconv_t converter = ::iconv_open("CP866", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    throw ECp866Error(Translate("Cp866", "Система не знает кодировки CP866"));
  }
  // Never longer than the UTF-8 text: every character takes one byte.
  std::string encoded(utf8.size(), '\0');
  char* inPtr = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* outPtr = encoded.data();
  std::size_t outLeft = encoded.size();
  const bool ok =
      ::iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
  ::iconv_close(converter);
  if (!ok) {
    const std::string_view rest(inPtr, inLeft);
    const auto [codePoint, length] = FirstCodePoint(rest);
    if (length == 0) {
      char byte[8];
      std::snprintf(byte, sizeof(byte), "0x%02X", static_cast<unsigned char>(rest.front()));
      throw ECp866Error(
          FormatText(Translate("Cp866", "Текст не в кодировке UTF-8: байт %1"), {byte}));
    }
    throw ECp866Error(FormatText(Translate("Cp866", "В кодировке CP866 нет символа «%1» (%2)"),
                                 {std::string(rest.substr(0, length)), CodePointName(codePoint)}));
  }
  encoded.resize(static_cast<std::size_t>(outPtr - encoded.data()));
  return encoded;
}

int Cp866Code(const std::string& text) {
  for (int code = 0; code <= 255; ++code) {
    if (text == Cp866Name(code) || text == Cp866Character(code)) return code;
  }
  return -1;
}
