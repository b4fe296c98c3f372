/*
 * Checks that the dots chosen for a row of eleven cell coverages are never side by side and still
 * cover as much as possible. An exhaustive search over the column sets serves as the reference:
 * hand-made rows are compared with a written answer and with that search, random rows with the
 * search alone. The last test sends a whole glyph through and compares it row by row with the
 * single-row function.
 */
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <tuple>

#include "AdjacentDots.h"
#include "PrintableDots.h"

namespace {

std::vector<int> Columns(const TRowDots& dots) {
  std::vector<int> columns;
  for (int c = 1; c <= 11; ++c) {
    if (dots[c - 1]) columns.push_back(c);
  }
  return columns;
}

int Covered(const TRowCoverage& coverage, const std::vector<int>& columns) {
  int sum = 0;
  for (int c : columns) sum += coverage[c - 1];
  return sum;
}

// Every printable set of candidates, column c at bit c - 1, the best first by
// coverage, then fewer dots, then nearer column 6, then further left.
std::vector<int> BestByTrying(const TRowCoverage& coverage, int minimum) {
  // The empty set has the key {0, 0, 0, 0} and beats this start, so a row without candidates ends
  // with no dots.
  std::tuple<int, int, int, int> best{-1, 0, 0, 0};
  int bestMask = 0;
  for (int mask = 0; mask < 1 << 11; ++mask) {
    // A mask overlaps its own shift exactly when two neighbouring columns are set: 0b011 & 0b110
    // leaves 0b010.
    if ((mask & mask << 1) != 0) continue;
    int sum = 0, offMiddle = 0, leftFirst = 0;
    bool candidates = true;
    for (int c = 1; c <= 11; ++c) {
      if ((mask >> (c - 1) & 1) == 0) continue;
      const int v = coverage[c - 1];
      // The test against zero matters when minimum is 0, where an empty cell would otherwise pass.
      candidates = candidates && v > 0 && v >= minimum;
      sum += v;
      offMiddle += std::abs(c - 6);
      // Column 1 gets the highest bit, so of two sets the one reaching further left has the larger
      // number: {5, 7} gives 80, {6, 8} gives 40.
      leftFirst |= 1 << (11 - c);
    }
    if (!candidates) continue;
    // The larger key wins, so the two values that should be small are negated.
    const auto key = std::tuple{sum, -std::popcount(unsigned(mask)), -offMiddle, leftFirst};
    if (key > best) {
      best = key;
      bestMask = mask;
    }
  }
  std::vector<int> columns;
  for (int c = 1; c <= 11; ++c) {
    if (bestMask >> (c - 1) & 1) columns.push_back(c);
  }
  return columns;
}

bool Printable(const std::vector<int>& columns) {
  for (std::size_t i = 1; i < columns.size(); ++i) {
    if (columns[i] == columns[i - 1] + 1) return false;
  }
  return true;
}

struct RowCase {
  const char* Name;
  TRowCoverage Coverage;
  std::vector<int> Dots;
};

// Coverage out of 32 pixels a cell, a dot for 8 or more.
constexpr int Minimum = 8;

TEST(PrintableRow, ChoosesTheNonAdjacentDotsThatCoverMost) {
  // In the heavy columns row, {2, 5} covers 32 + 32 = 64, while {1, 3, 5} and {2, 4, 6} reach only
  // 48 each, so simply taking every other column would fail.
  const std::vector<RowCase> cases = {
      {"all empty", {}, {}},
      {"solid run", {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32}, {1, 3, 5, 7, 9, 11}},
      {"isolated dots", {0, 32, 0, 0, 0, 20, 0, 0, 0, 9, 0}, {2, 6, 10}},
      {"two runs one gap apart", {32, 32, 32, 0, 32, 32, 32, 0, 0, 0, 0}, {1, 3, 5, 7}},
      {"heavy columns beat every other one", {8, 32, 8, 8, 32, 8, 0, 0, 0, 0, 0}, {2, 5}},
      {"a stem over two columns keeps the heavier", {0, 0, 0, 12, 30, 0, 0, 0, 0, 0, 0}, {5}},
      {"barely touched cells get no dot", {4, 32, 7, 0, 0, 0, 0, 0, 0, 5, 0}, {2}},
      // Ties.
      {"fewer dots for the same coverage", {0, 0, 16, 32, 16, 0, 0, 0, 0, 0, 0}, {4}},
      {"nearer the middle in an even run", {0, 0, 32, 32, 32, 32, 0, 0, 0, 0, 0}, {4, 6}},
      {"mirrored stems stay mirrored", {0, 24, 24, 0, 0, 0, 0, 0, 24, 24, 0}, {3, 9}},
      {"further left when nothing else decides", {0, 0, 0, 0, 20, 20, 20, 20, 0, 0, 0}, {5, 7}},
  };
  for (const auto& c : cases) {
    const std::vector<int> dots = Columns(PrintableRow(c.Coverage, Minimum));
    EXPECT_EQ(dots, c.Dots) << c.Name;
    EXPECT_TRUE(Printable(dots)) << c.Name;
    EXPECT_EQ(dots, BestByTrying(c.Coverage, Minimum)) << c.Name;
  }
}

TEST(PrintableRow, AgreesWithTryingEverySetOnRandomRows) {
  std::mt19937 random(18);
  std::uniform_int_distribution<int> cell(-20, 32);  // a third of the cells empty
  for (int i = 0; i < 2000; ++i) {
    TRowCoverage coverage;
    for (int& v : coverage) v = std::max(cell(random), 0);
    const int minimum = i % 3 * 6;  // 0, 6, 12
    const std::vector<int> dots = Columns(PrintableRow(coverage, minimum));
    const std::vector<int> tried = BestByTrying(coverage, minimum);
    // Coverage is compared first, so a failure shows whether the choice was poorer or only a tie
    // was broken differently.
    ASSERT_EQ(Covered(coverage, dots), Covered(coverage, tried)) << "row " << i;
    ASSERT_EQ(dots, tried) << "row " << i;
  }
}

TEST(PrintableDots, EveryRowOfTheGlyphIsMadePrintable) {
  TGlyphCoverage coverage{};
  coverage[0] = {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32};
  coverage[3] = {0, 0, 0, 12, 30, 0, 0, 0, 0, 0, 0};
  coverage[7] = {0, 24, 24, 0, 0, 0, 0, 0, 24, 24, 0};
  TESymbol symbol(65);
  symbol.Dots = PrintableDots(coverage, Minimum);
  EXPECT_EQ(AdjacentDots(symbol), std::vector<TAdjacentDots>{});
  for (int r = 1; r <= 8; ++r) {
    TRowDots row{};
    // A symbol stores its dots by column, then row; the coverage is stored by row, so the indexes
    // swap here.
    for (int c = 1; c <= 11; ++c) row[c - 1] = symbol.Dots[c - 1][r - 1] == 1;
    EXPECT_EQ(row, PrintableRow(coverage[r - 1], Minimum)) << "row " << r;
  }
}

}  // namespace
