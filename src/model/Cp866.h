#pragma once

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

// What a character prints as where the printer lacks its glyph: ordinary
// typography gets a readable stand-in ("-" for dashes, '"' for quotes, "..."
// for an ellipsis), no-break and thin spaces a space; empty for every other
// character.
std::string_view Cp866StandIn(char32_t codePoint);

// "U+20AC": how a character's code point is named in messages.
std::string CodePointName(char32_t codePoint);

// The character of a code point, in UTF-8.
std::string CodePointUtf8(char32_t codePoint);

// The code whose character, screen character or name (as Cp866Name gives it) text is;
// -1 for none.
int Cp866Code(const std::string& text);
