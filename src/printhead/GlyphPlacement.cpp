#include "GlyphPlacement.h"

#include "PrintedPins.h"

namespace {

// The dots that print on their pins when the printer shifts them as the
// descender bit says, with how many they are; -1 when the character so drawn
// would be shifted the other way.
std::pair<TDots, int> Encoded(const TPinDots& dots, bool descender) {
  TDots matrix{};
  int kept = 0;
  for (int pin = 1; pin <= Esc9Pin.Pins; ++pin) {
    const int row = RowOfPin(descender, pin);
    if (row < 1 || row > Esc9Pin.Rows) continue;
    for (int c = 1; c <= Esc9Pin.Columns; ++c) {
      if (!dots[pin - 1][c - 1]) continue;
      matrix[c - 1][row - 1] = 1;
      ++kept;
    }
  }
  // The lowest rows are what decide the shift; dropping them from the bottom
  // leaves a character that prints where it was meant to.
  for (int row = 1; row <= Esc9Pin.Rows && HasDescender(matrix) != descender; ++row) {
    for (auto& column : matrix) {
      if (column[row - 1] == 1) --kept;
      column[row - 1] = 0;
    }
  }
  if (HasDescender(matrix) != descender) kept = -1;
  return {matrix, kept};
}

}  // namespace

TDots PlacedDots(const TPinDots& dots) {
  // Ties go to the lower pins, where a character without a tail always was.
  auto best = Encoded(dots, false);
  if (auto raised = Encoded(dots, true); raised.second > best.second) best = raised;
  return best.first;
}

TDots PlacedDots(const TPinCoverage& coverage, int minimum, const TPinDots& edges) {
  TPinDots dots{};
  for (int pin = 1; pin <= Esc9Pin.Pins; ++pin) {
    const TRowCoverage& row = coverage[pin - 1];
    // A line from an edge keeps every other column from there on, so that
    // its dots go on at the pitch of the next character's.
    TRowDots required{};
    for (const auto& [edge, step] : {std::pair{1, 2}, std::pair{Esc9Pin.Columns, -2}}) {
      if (!edges[pin - 1][edge - 1]) continue;
      for (int c = edge; c >= 1 && c <= Esc9Pin.Columns; c += step) {
        const int between = c - step / 2;
        if (row[c - 1] < minimum || (c != edge && row[between - 1] < minimum)) break;
        required[c - 1] = true;
      }
    }
    dots[pin - 1] = PrintableRow(row, minimum, required);
  }
  return PlacedDots(dots);
}

TPrintedBaseline PrintedBaseline(int baselineRow) {
  // A capital's stem from the baseline row to the top row.
  TDots capital{};
  for (int r = baselineRow; r <= Esc9Pin.Rows; ++r) capital[0][r - 1] = 1;
  const bool descender = HasDescender(capital);
  TPrintedBaseline baseline;
  baseline.Line = PinOfRow(descender, baselineRow);
  baseline.CapTop = PinOfRow(descender, Esc9Pin.Rows);
  // A mark on the top pin above a capital's foot.
  TPinDots marked{};
  marked[0][0] = true;
  marked[baseline.Line - 1][0] = true;
  const TDots placed = PlacedDots(marked);
  const int markRow = RowOfPin(HasDescender(placed), 1);
  const bool markPrints = markRow >= 1 && markRow <= Esc9Pin.Rows && IsSet(placed, 1, markRow);
  baseline.Top = markPrints ? 1 : baseline.CapTop;
  return baseline;
}
