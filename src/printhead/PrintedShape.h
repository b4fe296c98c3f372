#pragma once

#include <vector>

#include "SymbolList.h"

// What a reader sees of a character: how many separate pieces of ink it has
// (Ё has three: the letter and two dots) and how many closed counters (б one,
// в two).
struct TShape {
  int Pieces = 0;
  int Counters = 0;

  friend bool operator==(const TShape&, const TShape&) = default;
};

// A picture, row by row, true for ink.
using TInkPicture = std::vector<std::vector<bool>>;

// The shape of a picture: ink pixels touching along an edge or a corner are
// one piece; blank pixels touching along an edge that the picture's border
// cannot reach are one counter. Pieces and counters smaller than `speck`
// pixels do not count.
TShape ShapeOf(const TInkPicture& picture, int speck = 1);

// The character as a reader sees it printed: each dot a disc 1.4 half-steps
// in radius, so that dots a reader joins into one stroke touch (along a row
// two half-steps apart, on the next pin up to two half-steps aside), and
// dots three half-steps apart along a row, or two pins apart, do not.
TInkPicture PrintedPicture(const TDots& dots);

// The shape of the character as printed.
TShape PrintedShape(const TDots& dots);
