#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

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

// UTF-8 text as CP866 codes, one byte per character. Raises ECp866Error at
// the first character that CP866 lacks, or at bytes that are not UTF-8.
std::string Cp866Encode(std::string_view utf8);

// "U+20AC": how a character's code point is named in messages.
std::string CodePointName(char32_t codePoint);

// The code whose character, screen character or name (as Cp866Name gives it) text is;
// -1 for none.
int Cp866Code(const std::string& text);
