#pragma once

#include <string>

// The character that a code (0..255) stands for in CP866, the DOS Cyrillic
// code page, in UTF-8; U+FFFD when the system cannot decode it.
std::string Cp866Character(int code);

// What a CP866 screen draws for a code: its character, and a house for 127 (DEL).
std::string Cp866Glyph(int code);

// What to show a user for a code: its glyph, or a name where the character
// has no visible glyph (32, 255).
std::string Cp866Name(int code);

// The code whose character, glyph or name (as Cp866Name gives it) text is;
// -1 for none.
int Cp866Code(const std::string& text);
