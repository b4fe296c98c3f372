#pragma once

#include <array>

#include "PrintableDots.h"
#include "TestLine.h"

// A glyph placed for the paper: its ink by pin, pin 1 (the top one) at [0].
using TPinCoverage = std::array<TRowCoverage, Esc9Pin.Pins>;
using TPinDots = std::array<TRowDots, Esc9Pin.Pins>;

// Box drawing and blocks: drawn to meet the next character's lines, they run
// to the cell's edges.
inline bool TilesWithNeighbours(char32_t character) {
  return character >= 0x2500 && character <= 0x259F;
}

// The baseline row a fill from a font starts with: capitals on rows 3..8,
// two rows below for tails.
inline constexpr int DefaultBaselineRow = 3;

// Where the letters of a fill print for a baseline row as the user names it:
// the row of the grid that capitals stand on, 1..8.
struct TPrintedBaseline {
  int Line = 0;    // the pin that the feet of letters print on
  int CapTop = 0;  // the pin that the tops of capitals print on
  // The highest pin that a character standing on the line can print, for marks above capitals.
  int Top = 0;

  friend bool operator==(const TPrintedBaseline&, const TPrintedBaseline&) = default;
};
TPrintedBaseline PrintedBaseline(int baselineRow);

// The dots that print the most of the glyph's dots on their own pins. The
// encoding decides the pins; what no encoding prints in place is cut, and
// the rest never moves.
TDots PlacedDots(const TPinDots& dots);

// The same from the ink: every pin's row made printable (PrintableRow). A
// pin whose `edges` has column 1 or 11 holds a line that runs to that edge of
// the cell: it keeps the edge column and every other one along the line, so
// that it meets the next character's line without a gap.
TDots PlacedDots(const TPinCoverage& coverage, int minimum, const TPinDots& edges = {});
