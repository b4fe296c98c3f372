#include <gtest/gtest.h>

#include <algorithm>

#include "AdjacentDots.h"
#include "DrawnSigns.h"
#include "GlyphPlacement.h"
#include "TestLine.h"

namespace {

constexpr int Full = 32;  // a cell's coverage when ink fills it
constexpr int Stem = 3;   // the body's column
constexpr int Tail = 9;   // the tail's column

// A glyph in pins: a stem from `top` to the line and, below the line, a tail
// `tail` pins long; a mark on pin 1 when `mark`.
TPinCoverage Glyph(const TPrintedBaseline& baseline, int top, int tail, bool mark = false) {
  TPinCoverage coverage{};
  for (int pin = top; pin <= baseline.Line; ++pin) coverage[pin - 1][Stem - 1] = Full;
  for (int pin = baseline.Line + 1; pin <= std::min(baseline.Line + tail, 9); ++pin)
    coverage[pin - 1][Tail - 1] = Full;
  if (mark) coverage[0][Stem + 2 - 1] = Full;
  return coverage;
}

// The pins a column of one printed character's dots falls on, top first.
std::vector<int> PrintedPins(const TPrintedLine& line, int cell, int column) {
  std::vector<int> pins;
  for (const TPrintedDot& dot : line.Dots) {
    if (dot.X == cell * Esc9Pin.CellWidth + column - 1) pins.push_back(dot.Y + 1);
  }
  return pins;
}

std::vector<int> Pins(int from, int to) {
  std::vector<int> pins;
  for (int pin = from; pin <= to; ++pin) pins.push_back(pin);
  return pins;
}

}  // namespace

TEST(GlyphPlacement, TheBaselineRowNamesThePinsThatCapitalsPrintOn) {
  struct Case {
    int Row;
    TPrintedBaseline Expected;
  };
  // A capital reaching row 1 or 2 gets the attribute bit and moves up a pin.
  for (const Case& c : {Case{1, {8, 1, 1}}, Case{2, {7, 1, 1}}, Case{3, {7, 2, 1}},
                        Case{4, {6, 2, 2}}, Case{8, {2, 2, 2}}}) {
    const TPrintedBaseline b = PrintedBaseline(c.Row);
    EXPECT_EQ(b.Line, c.Expected.Line) << "row " << c.Row;
    EXPECT_EQ(b.CapTop, c.Expected.CapTop) << "row " << c.Row;
    EXPECT_EQ(b.Top, c.Expected.Top) << "row " << c.Row;
  }
}

// Letters with and without tails, side by side as the printer prints them:
// feet and tops on common pins, tails below the feet as far as the head
// reaches, the body never moved.
TEST(GlyphPlacement, FeetAndTopsPrintLevelWithAndWithoutTails) {
  struct Case {
    const char* Name;
    int Tail;   // pins below the line
    bool Mark;  // a mark on pin 1
    bool Low;   // a lower-case letter: its top two pins below the capitals'
  };
  const std::vector<Case> cases = {
      {"capital", 0, false, false},
      {"capital with a short tail", 1, false, false},
      {"capital with a tail", 2, false, false},
      {"capital with a long tail", 4, false, false},
      {"lower-case", 0, false, true},
      {"lower-case with a tail", 2, false, true},
      {"capital with a mark", 0, true, false},
  };
  for (int row : {1, 2, 3, 4, 5, 6}) {
    const TPrintedBaseline baseline = PrintedBaseline(row);
    std::vector<TESymbol> characters;
    for (const Case& c : cases) {
      const int top = baseline.CapTop + (c.Low ? 2 : 0);
      TESymbol symbol(static_cast<std::uint8_t>(65 + characters.size()));
      symbol.Dots = PlacedDots(Glyph(baseline, top, c.Tail, c.Mark), 1);
      characters.push_back(symbol);
    }
    const TPrintedLine line = PrintedCharacters(characters);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const Case& c = cases[i];
      const int cell = static_cast<int>(i);
      const std::string name = std::string(c.Name) + " on row " + std::to_string(row);
      const int top = baseline.CapTop + (c.Low ? 2 : 0);
      EXPECT_EQ(PrintedPins(line, cell, Stem), Pins(top, baseline.Line)) << name;
      // The head's lowest pin that a character can use is 8: pin 9 only
      // prints rows 1 and 2, which put the character on pins 1..8.
      EXPECT_EQ(PrintedPins(line, cell, Tail),
                Pins(baseline.Line + 1, std::min(baseline.Line + c.Tail, 8)))
          << name;
      if (c.Mark) {
        const bool room = baseline.Top == 1;
        EXPECT_EQ(PrintedPins(line, cell, Stem + 2), room ? Pins(1, 1) : Pins(1, 0)) << name;
      }
    }
  }
}

TEST(GlyphPlacement, ALineToTheCellsEdgeKeepsItsEdgeDot) {
  // Ink from the middle to the right edge, evenly: without the edge the
  // tie goes to the dots nearer the middle, 6, 8 and 10.
  TPinCoverage coverage{};
  for (int c = 6; c <= 11; ++c) coverage[4][c - 1] = Full;
  TPinDots edges{};
  EXPECT_FALSE(IsSet(PlacedDots(coverage, 1, edges), 11, 5));
  edges[4][10] = true;
  const TDots dots = PlacedDots(coverage, 1, edges);
  TESymbol symbol(0);
  symbol.Dots = dots;
  EXPECT_TRUE(IsSet(dots, 11, 5));  // pin 5 is row 5 without the attribute bit
  EXPECT_TRUE(AdjacentDots(symbol).empty());
}

// The signs drawn by hand keep the head's rule, and are drawn for the
// capitals of the default baseline only.
TEST(DrawnSigns, KeepTheAdjacentDotRuleAndTheDefaultPlacement) {
  const TPrintedBaseline standard = PrintedBaseline(DefaultBaselineRow);
  for (const char32_t sign : std::u32string_view(U"№©®™")) {
    SCOPED_TRACE(static_cast<std::uint32_t>(sign));
    const auto dots = DrawnSignDots(sign, standard);
    ASSERT_TRUE(dots.has_value());
    TESymbol symbol(0);
    symbol.Dots = *dots;
    EXPECT_EQ(AdjacentDots(symbol), std::vector<TAdjacentDots>{});
    for (int row = 1; row <= Esc9Pin.Rows; ++row) {
      if (PrintedBaseline(row) == standard) continue;
      EXPECT_FALSE(DrawnSignDots(sign, PrintedBaseline(row))) << row;
    }
  }
  for (const char32_t other : {U'N', U'°', U'℃', U'€'})
    EXPECT_FALSE(DrawnSignDots(other, standard));
}
