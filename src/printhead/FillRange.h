#pragma once

#include <optional>
#include <vector>

#include "SymbolList.h"

// CP866's box drawing, which a printer with code page 437 has at the same codes.
inline constexpr int FirstPseudographic = 176;
inline constexpr int LastPseudographic = 223;
bool IsPseudographic(int code);

// How a fill from a font treats the range.
struct TFillChoice {
  bool ReplaceDrawn = false;       // "Заполнить все": drawn characters too
  bool KeepPseudographics = true;  // 176..223 are left to the printer
};

// Whether the fill leaves the code to the printer: a pseudographic code as
// the choice says, another as it is now (leftNow).
bool FillLeavesToPrinter(int code, bool leftNow, const TFillChoice& choice);

// Which codes a fill changes, and how: puts glyphs (by code from first, none
// where the font lacks the character) into the records first..last, which the
// list must hold. Codes left to the printer stay so and are not filled;
// drawn characters are kept unless the choice replaces them; a character the
// font lacks changes nothing.
void FillRange(TSymbolList& symbols, int first, int last,
               const std::vector<std::optional<TDots>>& glyphs, const TFillChoice& choice);
