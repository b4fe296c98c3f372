#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "SymbolList.h"

// Whole-character operations of the editor, on a character's dots.

// The dots as clipboard text: 8 lines of 11 characters, the top row first,
// '#' for a set dot and '.' for an empty one, each line ending in '\n'.
std::string FormatGlyph(const TDots& dots);

// Longer text (in bytes of UTF-8) is no character: 8 lines of 11 "█" with CR LF
// take 280 bytes, and the rest leaves room for blanks around the drawing.
constexpr std::size_t MaxGlyphText = 1024;

// The dots of UTF-8 text art: "#", "X", "x", "*", "@" or "█" for a dot and
// ".", blank, "_" or "-" for none, the top row first. A smaller picture sits
// at the bottom left. Text from other editors is taken as well: CRLF line ends,
// blanks after a line and blank lines before or after the drawing. Anything
// else raises std::runtime_error saying why.
TDots ParseGlyph(std::string_view text);

// The dots moved dx columns to the right and dy rows up, or nothing when a
// set dot would leave the grid.
std::optional<TDots> ShiftGlyph(const TDots& dots, int dx, int dy);
