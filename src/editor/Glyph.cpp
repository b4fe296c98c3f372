#include "Glyph.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int Cols = TESymbol::ColCount;
constexpr int Rows = TESymbol::RowCount;

std::string_view TrimRight(std::string_view line) {
  const auto end = line.find_last_not_of(" \t\r");
  return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

}  // namespace

std::string FormatGlyph(const TDots& dots) {
  std::string text;
  for (int r = Rows; r >= 1; --r) {
    for (int c = 1; c <= Cols; ++c) text += IsSet(dots, c, r) ? '#' : '.';
    text += '\n';
  }
  return text;
}

std::optional<TDots> ParseGlyph(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start <= text.size();) {
    const auto end = std::min(text.find('\n', start), text.size());
    lines.push_back(TrimRight(text.substr(start, end - start)));
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  if (lines.size() - first != Rows) return std::nullopt;

  TDots dots{};
  for (int i = 0; i < Rows; ++i) {
    const std::string_view line = lines[first + i];
    if (line.size() != Cols) return std::nullopt;
    for (int c = 1; c <= Cols; ++c) {
      const char ch = line[c - 1];
      if (ch != '#' && ch != '.') return std::nullopt;
      dots[c - 1][Rows - 1 - i] = ch == '#' ? 1 : 0;
    }
  }
  return dots;
}

std::optional<TDots> ShiftGlyph(const TDots& dots, int dx, int dy) {
  TDots shifted{};
  for (int c = 1; c <= Cols; ++c) {
    for (int r = 1; r <= Rows; ++r) {
      if (!IsSet(dots, c, r)) continue;
      const int toCol = c + dx;
      const int toRow = r + dy;
      if (toCol < 1 || toCol > Cols || toRow < 1 || toRow > Rows) return std::nullopt;
      shifted[toCol - 1][toRow - 1] = 1;
    }
  }
  return shifted;
}
