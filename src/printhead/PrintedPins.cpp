#include "PrintedPins.h"

#include "FontFile.h"

bool PrintsOnTopPins(std::uint8_t attribute) { return (attribute & DescenderBit) != 0; }

bool PrintsOnTopPins(const TDots& dots) {
  TESymbol symbol(0);
  symbol.Dots = dots;
  return PrintsOnTopPins(WriteSymbolData(symbol)[0]);
}

int PinOfRow(bool topPins, int row) { return (topPins ? 1 : 2) + TESymbol::RowCount - row; }

int RowOfPin(bool topPins, int pin) { return (topPins ? 1 : 2) + TESymbol::RowCount - pin; }
