/*
 * Finds set dots next to each other in a row and words them as a warning. AdjacentDots lists the
 * pairs by row, then column; AdjacentDotsText joins overlapping pairs into runs and writes one
 * line per row. Both the joining and the grouping by row depend on that order.
 */
#include "AdjacentDots.h"

#include <algorithm>

#include "Translate.h"

std::vector<TAdjacentDots> AdjacentDots(const TESymbol& symbol) {
  std::vector<TAdjacentDots> pairs;
  for (int r = 1; r <= Esc9Pin.Rows; ++r) {
    // Stops one short of the last column, as c + 1 is read too.
    for (int c = 1; c < Esc9Pin.Columns; ++c) {
      if (IsSet(symbol.Dots, c, r) && IsSet(symbol.Dots, c + 1, r)) pairs.push_back({r, c});
    }
  }
  return pairs;
}

std::string AdjacentDotsText(const TESymbol& symbol) {
  // Pairs that share a dot make one run, written "3 и 4" or "5–8".
  struct TRun {
    int Row, Left, Right;
  };
  std::vector<TRun> runs;
  for (const TAdjacentDots& pair : AdjacentDots(symbol)) {
    // Dots in columns 5, 6 and 7 give pairs 5 and 6; the second starts where run 5–6 ends and
    // stretches it to 5–7.
    if (!runs.empty() && runs.back().Row == pair.Row && runs.back().Right == pair.LeftColumn) {
      runs.back().Right = pair.LeftColumn + 1;
    } else {
      runs.push_back({pair.Row, pair.LeftColumn, pair.LeftColumn + 1});
    }
  }

  std::string text;
  for (auto first = runs.begin(); first != runs.end();) {
    const int row = first->Row;
    const auto last =
        std::find_if(first, runs.end(), [&](const TRun& run) { return run.Row != row; });
    // True for a single run of two dots; a longer run or a second one takes the other wording.
    const bool onlyOnePair = last - first == 1 && first->Right == first->Left + 1;

    if (!text.empty()) text += '\n';
    std::string columns;
    for (auto run = first; run != last; ++run) {
      if (run != first) columns += ", ";
      columns += FormatText(run->Right == run->Left + 1 ? Translate("AdjacentDots", "%1 и %2")
                                                        : Translate("AdjacentDots", "%1–%2"),
                            {std::to_string(run->Left), std::to_string(run->Right)});
    }
    text += FormatText(
        onlyOnePair
            ? Translate("AdjacentDots",
                        "Строка %1: точки в соседних столбцах %2 — принтер не напечатает обе.")
            : Translate("AdjacentDots",
                        "Строка %1: точки в соседних столбцах %2 — принтер напечатает не все."),
        {std::to_string(row), columns});
    first = last;
  }
  return text;
}
