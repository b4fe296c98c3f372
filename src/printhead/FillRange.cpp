/*
 * Decides code by code whether a fill leaves a character to the printer, and copies the font's
 * glyph into those it may change.
 */
#include "FillRange.h"

bool IsPseudographic(int code) { return code >= FirstPseudographic && code <= LastPseudographic; }

bool FillLeavesToPrinter(int code, bool leftNow, const TFillChoice& choice) {
  return IsPseudographic(code) ? choice.KeepPseudographics : leftNow;
}

void FillRange(TSymbolList& symbols, int first, int last,
               const std::vector<std::optional<TDots>>& glyphs, const TFillChoice& choice) {
  for (int code = first; code <= last; ++code) {
    // Index 0 belongs to first; at() throws if glyphs is shorter than the range.
    const auto& glyph = glyphs.at(static_cast<std::size_t>(code - first));
    TESymbol& symbol = symbols.ForCode(code);
    // Settled before the test below, which reads the new value: with KeepPseudographics false,
    // code 176 can be filled in this same pass.
    symbol.LeftToPrinter = FillLeavesToPrinter(code, symbol.LeftToPrinter, choice);
    if (symbol.LeftToPrinter || !glyph || (!choice.ReplaceDrawn && HasSetDots(symbol.Dots))) {
      continue;
    }
    symbol.Dots = *glyph;
  }
}
