#pragma once

#include <cstdint>

#include "SymbolList.h"

// Which of the head's pins print a download character's rows (Esc9Pin: 9
// pins, 8 rows). Pins count from the top of the head; rows from the bottom of
// the grid.

// The attribute's descender bit puts the rows on the top pins; without it
// they go one pin lower.
bool HasDescender(std::uint8_t attribute);
// The same for the dots as the file's writer encodes a drawn character.
bool HasDescender(const TDots& dots);

// The pin that row r prints on.
int PinOfRow(bool descender, int row);
// The row that prints on the pin; outside the rows when none does.
int RowOfPin(bool descender, int pin);
