#include "PrintedPins.h"

#include "FontFile.h"

bool HasDescender(std::uint8_t attribute) { return (attribute & Esc9Pin.DescenderBit) != 0; }

bool HasDescender(const TDots& dots) {
  TESymbol symbol(0);
  symbol.Dots = dots;
  return HasDescender(WriteSymbolData(symbol).Attribute);
}

namespace {

// The pin of the highest row: the top one with the descender bit; without it
// the rows go down to the head's last pin.
int TopPin(bool descender) { return descender ? 1 : 1 + Esc9Pin.PinsBelowRows(); }

}  // namespace

int PinOfRow(bool descender, int row) { return TopPin(descender) + Esc9Pin.Rows - row; }

int RowOfPin(bool descender, int pin) { return TopPin(descender) + Esc9Pin.Rows - pin; }
