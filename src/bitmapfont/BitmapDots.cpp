#include "BitmapDots.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "Translate.h"

namespace {

constexpr int Pins = Esc9Pin.Pins;
constexpr int Columns = Esc9Pin.Columns;
using TPinBitmap = std::vector<std::vector<bool>>;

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

// The half-step column whose dot is centred nearest x half-steps from the
// cell's left edge.
int ColumnAt(double x) { return std::clamp(static_cast<int>(std::floor(x)) + 1, 1, Columns); }

// One pin's row of a glyph whose pixels are `pitch` half-steps wide. A run of
// one or two pixels is a stroke across the row: one dot at its middle, so that
// a stem stays one column wherever it is. A longer run is a line along the row:
// dots from its first pixel's middle to its last one's, a dot-pitch apart.
TRowDots RowDots(const std::vector<bool>& pixels, double pitch, double left) {
  TRowCoverage coverage{};
  const int width = static_cast<int>(pixels.size());
  for (int x = 0; x < width;) {
    if (!pixels[static_cast<std::size_t>(x)]) {
      ++x;
      continue;
    }
    int end = x;
    while (end < width && pixels[static_cast<std::size_t>(end)]) ++end;
    const double from = left + pitch * x, to = left + pitch * end;
    if (end - x <= 2) {
      ++coverage[static_cast<std::size_t>(ColumnAt((from + to) / 2) - 1)];
    } else {
      const int first = ColumnAt(from + pitch / 2);
      // Dots three half-steps apart leave a gap that opens a counter: the
      // line runs a half-step further instead, where its last dot still
      // meets what it met.
      int last = ColumnAt(to - pitch / 2);
      if ((last - first) % 2 != 0) last += last < Columns ? 1 : -1;
      for (int c = first; c <= last; c += 2) ++coverage[static_cast<std::size_t>(c - 1)];
    }
    x = end;
  }
  // Strokes a blank pixel apart are at least two half-steps apart; what is
  // left adjacent is made printable.
  return PrintableRow(coverage, 1);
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

  // The font's cell goes to the printer's: 11 columns and the blank half-step.
  const double pitch = static_cast<double>(Esc9Pin.CellWidth) / width;
  TPinDots dots{};
  for (int pin = 1; pin <= Pins; ++pin) {
    dots[static_cast<std::size_t>(pin - 1)] =
        RowDots(pins[static_cast<std::size_t>(pin - 1)], pitch, 0);
  }
  return PlacedDots(dots);
}

TBitmapDots::TBitmapDots(TBitmapFont font, int baselineRow, const TCodePage& page)
    : Font(std::move(font)),
      CodePage(page),
      Baseline(PrintedBaseline(std::clamp(baselineRow, 1, Esc9Pin.Rows))) {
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
  return CharacterDots(CodePage.ScreenCodePoint(code));
}

std::optional<TDots> TBitmapDots::CharacterDots(char32_t character) const {
  const TBitmapGlyph* glyph = Font.Find(character);
  if (glyph == nullptr) return std::nullopt;
  TPinBitmap pins(Pins);
  if (glyph->Height == Esc9Pin.Rows) {
    // Drawn for this height: every row on a pin of its own.
    for (int y = 0; y < Pins; ++y) {
      for (int x = 0; x < glyph->Width; ++x)
        pins[static_cast<std::size_t>(y)].push_back(glyph->At(x, y));
    }
    return PinBitmapDots(pins, TilesWithNeighbours(character));
  }

  // Rows of the font per pin: its capitals from the line's pin up to the
  // capitals' top pin. Columns stay the font's: the cell goes to the printer's.
  const int capRows = std::max(1, FontBaseline - CapTop);
  const double rowsPerPin = static_cast<double>(capRows) / (Baseline.Line - Baseline.CapTop + 1);
  for (int pin = 1; pin <= Pins; ++pin) {
    // The pin's cell in the font's rows; the baseline is the bottom edge of the line's pin.
    const double top = FontBaseline - (Baseline.Line - (pin - 1)) * rowsPerPin;
    const double bottom = top + rowsPerPin;
    for (int x = 0; x < glyph->Width; ++x) {
      double covered = 0;
      for (int y = static_cast<int>(std::floor(top)); y < bottom; ++y) {
        if (glyph->At(x, y)) covered += std::min<double>(y + 1, bottom) - std::max<double>(y, top);
      }
      pins[static_cast<std::size_t>(pin - 1)].push_back(covered >= 0.4 * rowsPerPin);
    }
  }
  return PinBitmapDots(pins, TilesWithNeighbours(character));
}

bool NamesFontFile(const std::string& source) {
  struct stat info {};
  return source.find('/') != std::string::npos ||
         (::stat(source.c_str(), &info) == 0 && S_ISREG(info.st_mode));
}

std::optional<TGlyphSource> SourceDots(const std::string& source, const TFamilyDots& family) {
  if (NamesFontFile(source)) {
    // Read once; threads share it, reading only.
    auto font =
        std::make_shared<const TBitmapDots>(ReadBitmapFont(source), DefaultBaselineRow, Cp866());
    return [font]() -> TCharacterDots {
      return [font](char32_t character) { return font->CharacterDots(character); };
    };
  }
  return family ? family(source) : std::nullopt;
}

TGlyphSource GlyphSource(const std::string& source, const TFamilyDots& family) {
  std::optional<TGlyphSource> dots = SourceDots(source, family);
  if (!dots) {
    throw EBitmapFontError(
        FormatText(Translate("BitmapDots", "Шрифт «%1» не установлен"), {source}));
  }
  return *dots;
}

std::string ScaledFontNote(const std::string& name, int height) {
  if (height == Esc9Pin.Rows) return {};
  return FormatText(Translate("BitmapDots",
                              "шрифт «%1» высотой %2 строк пересчитан на %3 строк символа, и "
                              "точки его букв сдвинуты или потеряны; точка в точку на сетку "
                              "ложится шрифт высотой %3 строк, например "
                              "/usr/share/consolefonts/FullCyrSlav-VGA8.psf.gz."),
                    {name, std::to_string(height), std::to_string(Esc9Pin.Rows)});
}
