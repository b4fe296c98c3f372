/*
 * Turns a character's dots into text art and back, and moves them about the grid. Columns and rows
 * count from 1 with row 1 at the bottom, while text runs from the top, so both conversions reverse
 * the rows. What FormatGlyph writes, ParseGlyph reads back as the same dots.
 */
#include "Glyph.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "Translate.h"

namespace {

constexpr int Cols = Esc9Pin.Columns;
constexpr int Rows = Esc9Pin.Rows;

// Dropping '\r' here is what makes CRLF text work; trailing blanks do not count towards the width
// either.
std::string_view TrimRight(std::string_view line) {
  const auto end = line.find_last_not_of(" \t\r");
  return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

// The bytes of the UTF-8 character that starts with this byte.
std::size_t Utf8Length(char lead) {
  // Plain char may be signed, which would make every lead byte negative and fail the comparisons.
  const auto byte = static_cast<unsigned char>(lead);
  if (byte >= 0xF0) return 4;
  if (byte >= 0xE0) return 3;
  if (byte >= 0xC0) return 2;
  return 1;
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

TDots ParseGlyph(std::string_view text) {
  const auto refuse = [](const std::string& reason) {
    return std::runtime_error(FormatText(
        Translate("Glyph",
                  "В буфере обмена нет символа: %1. Символ вставляется из текста не больше 8 "
                  "строк по 11 знаков: «#», «X», «x», «*», «@» или «█» — точка; «.», пробел, «_» "
                  "или «-» — пусто."),
        {reason}));
  };
  // Checked first, so that a huge clipboard is not split into lines.
  if (text.size() > MaxGlyphText) throw refuse(Translate("Glyph", "текст слишком длинный"));

  std::vector<std::string_view> lines;
  // Text ending in '\n' yields one more, empty line, removed below.
  for (std::size_t start = 0; start <= text.size();) {
    const auto end = std::min(text.find('\n', start), text.size());
    lines.push_back(TrimRight(text.substr(start, end - start)));
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  const auto first = std::find_if(lines.begin(), lines.end(), [](auto l) { return !l.empty(); });
  // Blank lines inside the drawing stay, as empty rows.
  lines.erase(lines.begin(), first);
  if (lines.empty()) throw refuse(Translate("Glyph", "текст пуст"));
  const int height = static_cast<int>(lines.size());
  if (height > Rows) throw refuse(Translate("Glyph", "в рисунке больше 8 строк"));

  TDots dots{};
  for (int i = 0; i < height; ++i) {
    // With 3 lines, i = 0 gives row 3 and i = 2 gives row 1.
    const int row = height - i;  // the last line is the bottom row
    const std::string lineNumber = std::to_string(i + 1);
    std::string_view line = lines[static_cast<std::size_t>(i)];
    for (int col = 1; !line.empty(); ++col) {
      // substr stops at the line's end, so a cut-off character cannot make remove_prefix overrun.
      const std::string_view ch = line.substr(0, Utf8Length(line[0]));
      if (col > Cols)
        throw refuse(
            FormatText(Translate("Glyph", "в строке %1 рисунка больше 11 знаков"), {lineNumber}));
      if (ch == "\u2588" || (ch.size() == 1 && std::string_view("#Xx*@").find(ch[0]) != ch.npos)) {
        dots[col - 1][row - 1] = 1;
      } else if (ch.size() != 1 || std::string_view(". _-").find(ch[0]) == ch.npos) {
        throw refuse(FormatText(Translate("Glyph", "в строке %1 рисунка непонятный знак «%2»"),
                                {lineNumber, std::string(ch)}));
      }
      line.remove_prefix(ch.size());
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
      // Only set dots are tested: one in column 11 with dx = 1 gives nothing, while an empty
      // character can be moved any distance.
      if (toCol < 1 || toCol > Cols || toRow < 1 || toRow > Rows) return std::nullopt;
      shifted[toCol - 1][toRow - 1] = 1;
    }
  }
  return shifted;
}
