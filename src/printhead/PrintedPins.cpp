/*
 * Derives the descender shift from the attribute byte and converts between rows and pins with it.
 */
#include "PrintedPins.h"

#include "FontFile.h"

bool HasDescender(std::uint8_t attribute) { return (attribute & DescenderBit) != 0; }

bool HasDescender(const TDots& dots) {
  TESymbol symbol(0);
  symbol.Dots = dots;
  return HasDescender(WriteSymbolData(symbol).Attribute);
}

int PinOfRow(bool descender, int row) { return (descender ? 1 : 2) + TESymbol::RowCount - row; }

// Row and pin add up to 9 with a descender and 10 without, so pin 9 with a descender gives row 0.
int RowOfPin(bool descender, int pin) { return (descender ? 1 : 2) + TESymbol::RowCount - pin; }
