#pragma once

#include <utility>
#include <vector>

#include "SymbolList.h"

// A dot matrix with the dots (column, row) set and no others.
inline TDots Dots(const std::vector<std::pair<int, int>>& set) {
  TDots dots{};
  for (auto [c, r] : set) dots[c - 1][r - 1] = 1;
  return dots;
}
