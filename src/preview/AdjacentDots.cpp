/*
 * Looks through a character's rows for set dots in neighbouring columns. AdjacentDots returns them
 * as pairs, while AdjacentDotsText makes its own scan and joins them into runs for the user's
 * warning.
 */
#include "AdjacentDots.h"

namespace {

bool IsSet(const TESymbol& symbol, int column, int row) {
  return symbol.Dots[column - 1][row - 1] == 1;
}

}  // namespace

std::vector<TAdjacentDots> AdjacentDots(const TESymbol& symbol) {
  std::vector<TAdjacentDots> pairs;
  for (int r = 1; r <= TESymbol::RowCount; ++r) {
    for (int c = 1; c < TESymbol::ColCount; ++c) {
      if (IsSet(symbol, c, r) && IsSet(symbol, c + 1, r)) pairs.push_back({r, c});
    }
  }
  return pairs;
}

std::string AdjacentDotsText(const TESymbol& symbol) {
  std::string text;
  for (int r = 1; r <= TESymbol::RowCount; ++r) {
    // Runs of two or more set dots, written "3 и 4" or "5–8".
    std::vector<std::string> runs;
    // Stays true only while the row has a single run of exactly two dots; it picks the ending of
    // the sentence.
    bool onlyOnePair = true;
    for (int c = 1; c <= TESymbol::ColCount;) {
      // Set dots in columns 5 to 8 move end from 5 to 8. The bound is tested before column end + 1
      // is read, so the scan stays inside the matrix.
      int end = c;
      while (IsSet(symbol, c, r) && end < TESymbol::ColCount && IsSet(symbol, end + 1, r)) ++end;
      if (end == c) {
        ++c;
        continue;
      }
      const std::string joint = end == c + 1 ? " и " : "–";
      if (end > c + 1) onlyOnePair = false;
      runs.push_back(std::to_string(c) + joint + std::to_string(end));
      c = end + 1;
    }
    if (runs.empty()) continue;
    // Two separate pairs, such as 1 and 2 with 7 and 8, also need the "not all" ending.
    if (runs.size() > 1) onlyOnePair = false;

    if (!text.empty()) text += '\n';
    text += "Строка " + std::to_string(r) + ": точки в соседних столбцах ";
    for (std::size_t i = 0; i < runs.size(); ++i) text += (i > 0 ? ", " : "") + runs[i];
    text += onlyOnePair ? " — принтер не напечатает обе." : " — принтер напечатает не все.";
  }
  return text;
}
