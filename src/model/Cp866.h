#pragma once

#include <string>

// The character that a code (0..255) stands for in CP866, the DOS Cyrillic
// code page, in UTF-8; U+FFFD when the system cannot decode it.
std::string Cp866Character(int code);
