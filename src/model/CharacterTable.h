#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A table of 256 characters as a printer's ROM or a code page holds them:
// the character each code stands for, and the code of a character.
class TCharacterTable {
 public:
  // CP866 (the DOS Cyrillic code page, PC866 in a printer's ROM) and PC437
  // (the graphics table most ESC/P printers start with).
  static const TCharacterTable& Cp866();
  static const TCharacterTable& Pc437();

  // The character of a code 0..255; 0 where the table has none.
  char32_t Character(int code) const;
  // The code of a character; -1 where the table lacks it.
  int Code(char32_t character) const;
  // What a screen of the table draws for a code: its character, and a house for DEL (127).
  char32_t ScreenCodePoint(int code) const;

 private:
  // name: the table's name as iconv knows it.
  explicit TCharacterTable(const std::string& name);

  std::array<char32_t, 256> Characters{};
  std::vector<std::pair<char32_t, std::uint8_t>> Codes;  // by character
};
