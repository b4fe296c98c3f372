#include "PrintableDots.h"

#include <compare>
#include <cstdlib>

namespace {

constexpr int MiddleColumn = (Esc9Pin.Columns + 1) / 2;

// What makes one set of dots better than another, compared in order. Every
// part adds up over the dots, so the best set of columns 1..i extends the
// best set of columns 1..i-2 or is the best set of 1..i-1.
struct TScore {
  long Coverage = 0;
  int FewerDots = 0;   // minus the number of dots
  int NearMiddle = 0;  // minus the columns' distance from the middle
  int LeftBits = 0;    // column c adds 1 << (11 - c): each set its own value
  int Columns = 0;     // the set, column c at bit c - 1

  TScore With(int column, int coverage) const {
    TScore s = *this;
    s.Coverage += coverage;
    s.FewerDots -= 1;
    s.NearMiddle -= std::abs(column - MiddleColumn);
    s.LeftBits += 1 << (Esc9Pin.Columns - column);
    s.Columns |= 1 << (column - 1);
    return s;
  }

  auto operator<=>(const TScore& o) const {
    if (auto c = Coverage <=> o.Coverage; c != 0) return c;
    if (auto c = FewerDots <=> o.FewerDots; c != 0) return c;
    if (auto c = NearMiddle <=> o.NearMiddle; c != 0) return c;
    return LeftBits <=> o.LeftBits;
  }
};

}  // namespace

TRowDots PrintableRow(const TRowCoverage& coverage, int minimum, const TRowDots& required) {
  // best[i]: the best set among columns 1..i that holds the required ones; best[0] is no dots.
  std::array<TScore, Esc9Pin.Columns + 1> best{};
  for (int c = 1; c <= Esc9Pin.Columns; ++c) {
    const int covered = coverage[c - 1];
    const TScore taken = best[c >= 2 ? c - 2 : 0].With(c, covered);
    if (required[c - 1]) {
      best[c] = taken;
      continue;
    }
    best[c] = best[c - 1];
    const bool besideRequired = c >= 2 && required[c - 2];
    if (!besideRequired && covered > 0 && covered >= minimum && taken > best[c]) best[c] = taken;
  }
  TRowDots dots{};
  for (int c = 1; c <= Esc9Pin.Columns; ++c) {
    dots[c - 1] = (best[Esc9Pin.Columns].Columns >> (c - 1) & 1) != 0;
  }
  return dots;
}

TDots PrintableDots(const TGlyphCoverage& coverage, int minimum) {
  TDots matrix{};
  for (int r = 1; r <= Esc9Pin.Rows; ++r) {
    const TRowDots row = PrintableRow(coverage[r - 1], minimum);
    for (int c = 1; c <= Esc9Pin.Columns; ++c) matrix[c - 1][r - 1] = row[c - 1] ? 1 : 0;
  }
  return matrix;
}
