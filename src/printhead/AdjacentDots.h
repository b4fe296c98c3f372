#pragma once

#include <string>
#include <vector>

#include "SymbolList.h"

// Two set dots side by side in one row: in draft download characters the
// print head cannot fire a pin in two adjacent columns, so one of them is lost.
struct TAdjacentDots {
  int Row = 0;         // 1 = lowest
  int LeftColumn = 0;  // the pair is LeftColumn and LeftColumn + 1

  friend bool operator==(const TAdjacentDots&, const TAdjacentDots&) = default;
};

// Every adjacent pair, by row from row 1 up, then from the left; a run of
// three dots gives two pairs.
std::vector<TAdjacentDots> AdjacentDots(const TESymbol& symbol);

// A warning for the drawing page, one line per row with adjacent dots; empty when there are none.
std::string AdjacentDotsText(const TESymbol& symbol);
