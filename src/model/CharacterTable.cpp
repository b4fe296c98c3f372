/*
 * Asks iconv for the code point of each of 256 bytes, then answers from memory both ways: by index
 * in Characters, by binary search in Codes. The shared tables are built at first use and stay
 * unchanged.
 */
#include "CharacterTable.h"

#include <iconv.h>

#include <algorithm>
#include <bit>

TCharacterTable::TCharacterTable(const std::string& name) {
  const char* codePoints = std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";
  iconv_t converter = ::iconv_open(codePoints, name.c_str());
  // With a charset iconv does not know both members stay blank, so each code gives 0 and each
  // character -1.
  if (converter == reinterpret_cast<iconv_t>(-1)) return;
  for (int code = 0; code < 256; ++code) {
    char in = static_cast<char>(code);
    char32_t out = 0;
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(&out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    if (::iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
      continue;
    }
    Characters[static_cast<std::size_t>(code)] = out;
    Codes.emplace_back(out, static_cast<std::uint8_t>(code));
  }
  ::iconv_close(converter);
  // Code needs this order for its lower_bound. Equal characters sort by code, so the lowest code
  // is found.
  std::sort(Codes.begin(), Codes.end());
}

const TCharacterTable& TCharacterTable::Cp866() {
  static const TCharacterTable table("CP866");
  return table;
}

const TCharacterTable& TCharacterTable::Pc437() {
  static const TCharacterTable table("CP437");
  return table;
}

char32_t TCharacterTable::Character(int code) const {
  return code >= 0 && code < 256 ? Characters[static_cast<std::size_t>(code)] : 0;
}

char32_t TCharacterTable::ScreenCodePoint(int code) const {
  return code == 0x7F ? U'⌂' : Character(code);
}

int TCharacterTable::Code(char32_t character) const {
  const auto found =
      std::lower_bound(Codes.begin(), Codes.end(), std::pair{character, std::uint8_t{0}});
  return found != Codes.end() && found->first == character ? found->second : -1;
}
