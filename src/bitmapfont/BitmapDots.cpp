#include "BitmapDots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "Cp866.h"

namespace {

constexpr int Pins = TPrintedLine::PinCount;
constexpr int Columns = TESymbol::ColCount;
using TPinBitmap = std::vector<std::vector<bool>>;

// Box drawing and blocks meet the next character's.
bool TilesWithNeighbours(char32_t c) { return c >= 0x2500 && c <= 0x259F; }

char32_t Ucs4OfCode(int code) {
  const std::string text = Cp866Glyph(code);
  if (text.empty()) return 0;
  // One character of UTF-8.
  const auto lead = static_cast<unsigned char>(text[0]);
  const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length && k < static_cast<int>(text.size()); ++k) {
    c = c << 6 | (static_cast<unsigned char>(text[static_cast<std::size_t>(k)]) & 0x3F);
  }
  return c;
}

// The lowest and highest rows with ink; nothing for a blank glyph.
std::optional<std::pair<int, int>> InkRows(const TBitmapGlyph& glyph) {
  std::optional<std::pair<int, int>> rows;
  for (int y = 0; y < glyph.Height; ++y) {
    for (int x = 0; x < glyph.Width; ++x) {
      if (!glyph.At(x, y)) continue;
      rows = rows ? std::pair{rows->first, y} : std::pair{y, y};
    }
  }
  return rows;
}

// How much it costs that columns a and b (a left of b), `gap` half-steps
// apart, print the rows as they are drawn. One pixel is one dot, two
// half-steps wide: two ink pixels side by side, one stroke, are best two
// half-steps apart; closer, one of them is lost, further, the stroke
// splits.
double PairCost(const TPinBitmap& pins, int a, int b, int gap) {
  int both = 0, one = 0;
  for (const auto& row : pins) {
    const bool inkA = row[static_cast<std::size_t>(a)], inkB = row[static_cast<std::size_t>(b)];
    both += inkA && inkB;
    one += inkA != inkB;
  }
  switch (gap) {
    case 0:
      return 0.8 * both + 0.3 * one + 0.5;
    case 1:
      return 1.0 * both + 0.2;
    case 2:
      return 0;
    case 3:
      return 0.6 * both + 0.1;
    default:
      return 2.0 * both + 0.5 * (gap - 3);
  }
}

// Two strokes with a blank pixel between them, at a and a + 2, run together
// unless their dots are three half-steps apart or more.
double GapCost(const TPinBitmap& pins, int a, int span) {
  if (span >= 3) return 0;
  int open = 0;
  for (const auto& row : pins) {
    const auto i = static_cast<std::size_t>(a);
    open += row[i] && !row[i + 1] && row[i + 2];
  }
  return open * (span == 2 ? 2.0 : 4.0);
}

// The half-step column of each pixel column, the cheapest placing of all
// within the 11 columns, centred.
std::vector<int> ColumnPlaces(const TPinBitmap& pins) {
  const int width = static_cast<int>(pins.front().size());
  if (width == 1) return {(Columns + 1) / 2};
  constexpr double Never = std::numeric_limits<double>::infinity();
  constexpr int Span = Columns - 1;
  // cost[p][q]: the least cost of columns 0..i with column i - 1 at p and column i at q.
  using TTable = std::array<std::array<double, Columns>, Columns>;
  std::vector<TTable> cost(static_cast<std::size_t>(width));
  std::vector<std::array<std::array<int, Columns>, Columns>> from(static_cast<std::size_t>(width));
  for (auto& table : cost) {
    for (auto& line : table) line.fill(Never);
  }
  for (int q = 0; q <= Span; ++q) cost[1][0][q] = PairCost(pins, 0, 1, q);
  for (int i = 2; i < width; ++i) {
    for (int p = 0; p <= Span; ++p) {
      for (int q = p; q <= Span; ++q) {
        for (int o = 0; o <= p; ++o) {
          const double before = cost[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(o)]
                                    [static_cast<std::size_t>(p)];
          if (before == Never) continue;
          const double total =
              before + PairCost(pins, i - 1, i, q - p) + GapCost(pins, i - 2, q - o);
          auto& best = cost[static_cast<std::size_t>(i)][static_cast<std::size_t>(p)]
                           [static_cast<std::size_t>(q)];
          if (total < best) {
            best = total;
            from[static_cast<std::size_t>(i)][static_cast<std::size_t>(p)]
                [static_cast<std::size_t>(q)] = o;
          }
        }
      }
    }
  }
  // The cheapest end; of equals the narrower one.
  const auto& last = cost[static_cast<std::size_t>(width - 1)];
  int bestP = 0, bestQ = 0;
  for (int p = 0; p <= Span; ++p) {
    for (int q = p; q <= Span; ++q) {
      if (last[static_cast<std::size_t>(p)][static_cast<std::size_t>(q)] <
          last[static_cast<std::size_t>(bestP)][static_cast<std::size_t>(bestQ)] - 1e-9) {
        bestP = p;
        bestQ = q;
      }
    }
  }
  std::vector<int> places(static_cast<std::size_t>(width));
  places[static_cast<std::size_t>(width - 1)] = bestQ;
  if (width >= 2) places[static_cast<std::size_t>(width - 2)] = bestP;
  for (int i = width - 1; i >= 2; --i) {
    const int o = from[static_cast<std::size_t>(i)]
                      [static_cast<std::size_t>(places[static_cast<std::size_t>(i - 1)])]
                      [static_cast<std::size_t>(places[static_cast<std::size_t>(i)])];
    places[static_cast<std::size_t>(i - 2)] = o;
  }
  const int offset = 1 + (Span - places.back()) / 2;
  for (int& place : places) place += offset;
  return places;
}

}  // namespace

TDots PinBitmapDots(const TPinBitmap& pins, bool tile) {
  const int width = pins.empty() ? 0 : static_cast<int>(pins.front().size());
  if (width == 0) return {};
  if (tile) {
    // Pixel x covers [11x, 11x + 11) where column c is [width (c - 1), width c).
    TPinCoverage coverage{};
    TPinDots edges{};
    for (int pin = 1; pin <= Pins; ++pin) {
      const auto& row = pins[static_cast<std::size_t>(pin - 1)];
      for (int x = 0; x < width; ++x) {
        if (!row[static_cast<std::size_t>(x)]) continue;
        for (int c = 1; c <= Columns; ++c) {
          const int overlap =
              std::min(Columns * (x + 1), width * c) - std::max(Columns * x, width * (c - 1));
          if (overlap > 0)
            coverage[static_cast<std::size_t>(pin - 1)][static_cast<std::size_t>(c - 1)] += overlap;
        }
      }
      edges[static_cast<std::size_t>(pin - 1)].front() = row.front();
      edges[static_cast<std::size_t>(pin - 1)].back() = row.back();
    }
    return PlacedDots(coverage, (width + 1) / 2, edges);
  }

  // Only the columns with ink are placed, the glyph centred on the grid.
  int left = width, right = -1;
  for (const auto& row : pins) {
    for (int x = 0; x < width; ++x) {
      if (!row[static_cast<std::size_t>(x)]) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  if (right < left) return {};
  TPinBitmap ink;
  for (const auto& row : pins) ink.emplace_back(row.begin() + left, row.begin() + right + 1);
  const std::vector<int> places = ColumnPlaces(ink);
  TPinDots dots{};
  for (int pin = 1; pin <= Pins; ++pin) {
    TRowCoverage coverage{};
    const auto& row = ink[static_cast<std::size_t>(pin - 1)];
    for (std::size_t x = 0; x < row.size(); ++x) {
      if (row[x]) ++coverage[static_cast<std::size_t>(places[x] - 1)];
    }
    dots[static_cast<std::size_t>(pin - 1)] = PrintableRow(coverage, 1);
  }
  return PlacedDots(dots);
}

TBitmapDots::TBitmapDots(TBitmapFont font, int baselineRow)
    : Font(std::move(font)),
      Baseline(PrintedBaseline(std::clamp(baselineRow, 1, TESymbol::RowCount))) {
  // A capital's top and foot, where the font does not say.
  FontBaseline = Font.Baseline > 0 ? Font.Baseline : Font.Height;
  CapTop = 0;
  for (char32_t capital : {U'H', U'Н', U'E', U'Е'}) {
    const TBitmapGlyph* glyph = Font.Find(capital);
    if (glyph == nullptr) continue;
    if (const auto rows = InkRows(*glyph)) {
      CapTop = rows->first;
      if (Font.Baseline == 0) FontBaseline = rows->second + 1;
      break;
    }
  }
}

std::optional<TDots> TBitmapDots::Dots(int code) const {
  const char32_t character = Ucs4OfCode(code);
  const TBitmapGlyph* glyph = Font.Find(character);
  if (glyph == nullptr) return std::nullopt;
  TPinBitmap pins(Pins);
  if (glyph->Height == TESymbol::RowCount) {
    // Drawn for this height: every row on a pin of its own.
    for (int y = 0; y < Pins; ++y) {
      for (int x = 0; x < glyph->Width; ++x)
        pins[static_cast<std::size_t>(y)].push_back(glyph->At(x, y));
    }
    return PinBitmapDots(pins, TilesWithNeighbours(character));
  }

  // Rows of the font per pin: its capitals from the line's pin up to the capitals' top pin.
  const int capRows = std::max(1, FontBaseline - CapTop);
  const double scale = static_cast<double>(Baseline.Line - Baseline.CapTop + 1) / capRows;
  const int width = std::max(1, static_cast<int>(std::lround(glyph->Width * scale)));
  // The share of a pin's cell that the glyph's pixels cover decides its dot.
  for (int pin = 1; pin <= Pins; ++pin) {
    for (int column = 0; column < width; ++column) {
      // The cell in the font's pixels; the baseline is the bottom edge of the line's pin.
      const double top = FontBaseline - (Baseline.Line - (pin - 1)) / scale;
      const double bottom = FontBaseline - (Baseline.Line - pin) / scale;
      const double x0 = column / scale, x1 = (column + 1) / scale;
      double covered = 0;
      for (int y = static_cast<int>(std::floor(top)); y < bottom; ++y) {
        for (int x = static_cast<int>(std::floor(x0)); x < x1; ++x) {
          if (!glyph->At(x, y)) continue;
          covered += (std::min<double>(y + 1, bottom) - std::max<double>(y, top)) *
                     (std::min<double>(x + 1, x1) - std::max<double>(x, x0));
        }
      }
      pins[static_cast<std::size_t>(pin - 1)].push_back(covered * scale * scale >= 0.4);
    }
  }
  return PinBitmapDots(pins, TilesWithNeighbours(character));
}
