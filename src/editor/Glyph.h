#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "SymbolList.h"

// Whole-character operations of the editor, on a character's dots.

// The dots as clipboard text: 8 lines of 11 characters, the top row first,
// '#' for a set dot and '.' for an empty one, each line ending in '\n'.
std::string FormatGlyph(const TDots& dots);

// The dots of text in that form, or nothing for any other text. Text from
// other editors is taken as well: CRLF line ends, blanks after a line and
// blank lines before or after the drawing.
std::optional<TDots> ParseGlyph(std::string_view text);

// The dots moved dx columns to the right and dy rows up, or nothing when a
// set dot would leave the grid.
std::optional<TDots> ShiftGlyph(const TDots& dots, int dx, int dy);
