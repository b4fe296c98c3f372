#pragma once

#include <cstdint>

#include "SymbolList.h"

// Which of the head's 9 pins print a download character's 8 rows. Pins count
// from the top of the head; rows from the bottom of the grid.

// The attribute's descender bit puts the rows on pins 1..8; without it they go to pins 2..9.
bool HasDescender(std::uint8_t attribute);
// The same for the dots as the file's writer encodes a drawn character.
bool HasDescender(const TDots& dots);

// The pin that row r prints on.
int PinOfRow(bool descender, int row);
// The row that prints on the pin; outside 1..8 when no row does.
int RowOfPin(bool descender, int pin);
