#include "FontDots.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

#include "DrawnSigns.h"
#include "PrintedPins.h"

namespace {

constexpr int ImageWidth = Esc9Pin.Columns * TFontDots::ColumnPixels;
constexpr int ImageHeight = Esc9Pin.Pins * TFontDots::RowPixels;

// The font at the pixel size that makes its capitals `height` pixels high,
// drawn without smoothing: a pixel is ink or not.
QFont SizedForCapHeight(QFont font, qreal height) {
  constexpr int probe = 200;
  font.setPixelSize(probe);
  const QFontMetricsF metrics(font);
  qreal cap = metrics.capHeight();
  // A font without the metric: measure a capital.
  if (cap <= 0) cap = metrics.tightBoundingRect("H").height();
  if (cap <= 0) cap = metrics.ascent();
  font.setPixelSize(std::max(1, qRound(probe * height / cap)));
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// The glyph's part above From pixels over the baseline drawn By times as high.
struct TStretch {
  qreal From = 0;
  qreal By = 1;
};

// A lower-case letter's part above the x-height (an ascender, the dot of і,
// the hook of δ) stretched to reach the top pin, `top` pixels over the
// baseline: the pins above the x-height then hold what the font draws there,
// each stroke on a pin of its own, where the font's proportions would put a
// stroke across two pins and lose it. A letter composed with a mark keeps the
// font's proportions: the rules for marks make room for the mark.
TStretch AscenderStretch(char32_t character, qreal xHeight, qreal ascender, qreal top) {
  if (QChar::category(character) != QChar::Letter_Lowercase ||
      QChar::decompositionTag(character) == QChar::Canonical || xHeight <= 0 ||
      ascender <= xHeight) {
    return {};
  }
  return {xHeight, (top - xHeight) / (ascender - xHeight)};
}

// The text on a white image ImageWidth wide, its baseline `baseline` pixels
// from the top. The glyph's advance is centred, as the font would place it in
// a cell of a fixed-pitch font; a tile's advance fills the cell, so that its
// lines meet the cell's edges. Ink wider than the grid is narrowed to fit,
// and ink that would stick out is moved in.
QImage Drawn(const QFont& font, const QString& text, int height, int baseline, bool tile = false,
             int shift = 0, TStretch stretch = {}) {
  const QFontMetricsF metrics(font);
  const qreal advance = metrics.horizontalAdvance(text);
  const QRectF ink = metrics.tightBoundingRect(text);
  qreal scale = ink.width() > ImageWidth ? ImageWidth / ink.width() : 1.0;
  if (tile && advance > 0) scale = ImageWidth / advance;
  qreal x = (ImageWidth - advance * scale) / 2;
  const qreal inkLeft = x + ink.left() * scale;
  const qreal inkRight = x + ink.right() * scale;
  if (inkLeft < 0) {
    x -= inkLeft;
  } else if (inkRight > ImageWidth) {
    x -= inkRight - ImageWidth;
  }

  QImage image(ImageWidth, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.translate(x + shift, baseline);
  painter.scale(scale, 1.0);
  if (stretch.By == 1) {
    painter.drawText(QPointF(0, 0), text);
    return image;
  }
  // The part below the line where the stretch starts as it is, the part above stretched.
  const qreal wide = 4.0 * (ImageWidth + height);
  painter.setClipRect(QRectF(-wide / 2, -stretch.From, wide, wide));
  painter.drawText(QPointF(0, 0), text);
  painter.setClipping(false);
  painter.translate(0, -stretch.From);
  painter.scale(1.0, stretch.By);
  painter.setClipRect(QRectF(-wide / 2, -wide, wide, wide));
  painter.drawText(QPointF(0, stretch.From), text);
  return image;
}

bool IsInk(QRgb pixel) { return qGray(pixel) < 128; }

// How many rows of pixels the drawn ink rises above the baseline.
int InkAbove(const QFont& font, const QString& text, TStretch stretch) {
  // Room enough for any glyph of the font at this size.
  const int room = 2 * std::max(ImageHeight, font.pixelSize());
  const QImage image = Drawn(font, text, room, room, false, 0, stretch);
  for (int y = 0; y < room; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    if (std::any_of(line, line + image.width(), IsInk)) return room - y;
  }
  return 0;
}

// How unlike the glyph its dots look: both blurred as an eye blurs them at
// reading distance, one less their correlation. Each dot is a disc a pin
// across on its column and pin.
double Unlikeness(const QImage& glyph, const TDots& dots) {
  constexpr int width = ImageWidth, height = ImageHeight;
  std::vector<double> seen(width * height), printed(width * height);
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(glyph.constScanLine(y));
    for (int x = 0; x < width; ++x) seen[y * width + x] = IsInk(line[x]) ? 1 : 0;
  }
  constexpr int radius = TFontDots::RowPixels / 2;
  const bool descender = HasDescender(dots);
  for (int c = 1; c <= Esc9Pin.Columns; ++c) {
    for (int r = 1; r <= Esc9Pin.Rows; ++r) {
      if (!IsSet(dots, c, r)) continue;
      const double cx = (c - 0.5) * TFontDots::ColumnPixels;
      const double cy = (PinOfRow(descender, r) - 0.5) * TFontDots::RowPixels;
      for (int y = std::max(0, static_cast<int>(cy) - radius);
           y < std::min(height, static_cast<int>(cy) + radius + 1); ++y) {
        for (int x = std::max(0, static_cast<int>(cx) - radius);
             x < std::min(width, static_cast<int>(cx) + radius + 1); ++x) {
          if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius) printed[y * width + x] = 1;
        }
      }
    }
  }
  // A Gaussian of three quarters of a column, along rows, then along columns.
  constexpr double sigma = TFontDots::ColumnPixels * 0.75;
  constexpr int reach = 3 * TFontDots::ColumnPixels * 3 / 4;
  std::array<double, 2 * reach + 1> kernel{};
  for (int i = -reach; i <= reach; ++i) kernel[i + reach] = std::exp(-i * i / (2 * sigma * sigma));
  const auto blur = [&](std::vector<double>& picture) {
    for (const auto& [step, size, across] :
         {std::tuple{1, width, height}, std::tuple{width, height, width}}) {
      std::vector<double> out(picture.size());
      for (int a = 0; a < across; ++a) {
        const int start = step == 1 ? a * width : a;
        for (int i = 0; i < size; ++i) {
          double sum = 0;
          for (int k = std::max(-reach, -i); k <= std::min(reach, size - 1 - i); ++k)
            sum += kernel[k + reach] * picture[start + (i + k) * step];
          out[start + i * step] = sum;
        }
      }
      picture = std::move(out);
    }
  };
  blur(seen);
  blur(printed);
  double meanSeen = 0, meanPrinted = 0;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    meanSeen += seen[i];
    meanPrinted += printed[i];
  }
  meanSeen /= static_cast<double>(seen.size());
  meanPrinted /= static_cast<double>(seen.size());
  double both = 0, seenOnly = 0, printedOnly = 0;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    both += (seen[i] - meanSeen) * (printed[i] - meanPrinted);
    seenOnly += (seen[i] - meanSeen) * (seen[i] - meanSeen);
    printedOnly += (printed[i] - meanPrinted) * (printed[i] - meanPrinted);
  }
  if (seenOnly == 0 || printedOnly == 0) return 1;
  return 1 - both / std::sqrt(seenOnly * printedOnly);
}

// A letter with a mark has no pin to spare above it for the mark: the mark
// keeps the pins above the plain letter's top, the pin under it stays
// blank, and the plain letter gives up the first of two like rows from the
// top to fit below, so that Ё keeps every bar of Е and ό is a whole ο under
// its tonos. Nothing when the letters leave no need or no way.
std::optional<TDots> MarkedFromPlain(const TDots& marked, const TDots& plain) {
  using TRow = std::array<std::uint8_t, Esc9Pin.Columns>;
  using TPins = std::array<TRow, Esc9Pin.Pins>;
  auto pinsOf = [](const TDots& dots) {
    TPins pins{};
    const bool descender = HasDescender(dots);
    for (int row = 1; row <= Esc9Pin.Rows; ++row) {
      for (int col = 1; col <= Esc9Pin.Columns; ++col) {
        pins[PinOfRow(descender, row) - 1][col - 1] = IsSet(dots, col, row);
      }
    }
    return pins;
  };
  auto blank = [](const TRow& row) {
    return std::all_of(row.begin(), row.end(), [](std::uint8_t dot) { return dot == 0; });
  };
  const TPins markedPins = pinsOf(marked);
  const TPins plainPins = pinsOf(plain);
  // The plain letter's top, and the mark on the pins above it.
  std::size_t top = 0;
  while (top < plainPins.size() && blank(plainPins[top])) ++top;
  if (top == 0 || top == plainPins.size()) return std::nullopt;
  if (std::all_of(markedPins.begin(), markedPins.begin() + static_cast<std::ptrdiff_t>(top),
                  blank)) {
    return std::nullopt;
  }
  for (std::size_t pin = top; pin + 1 < plainPins.size(); ++pin) {
    if (blank(plainPins[pin]) || plainPins[pin] != plainPins[pin + 1]) continue;
    TPins pins = plainPins;
    for (std::size_t above = pin; above > top; --above) pins[above] = plainPins[above - 1];
    pins[top] = TRow{};
    for (std::size_t mark = 0; mark < top; ++mark) pins[mark] = markedPins[mark];
    if (!blank(pins.back())) return std::nullopt;
    TDots dots{};
    for (int row = 1; row <= Esc9Pin.Rows; ++row) {
      for (int col = 1; col <= Esc9Pin.Columns; ++col) {
        dots[col - 1][row - 1] = pins[RowOfPin(true, row) - 1][col - 1];
      }
    }
    return dots;
  }
  return std::nullopt;
}

}  // namespace

TFontDots::TFontDots(const QFont& font, int baselineRow, const TCodePage& page)
    : CodePage(page),
      Baseline(PrintedBaseline(std::clamp(baselineRow, 1, Esc9Pin.Rows))),
      Font(SizedForCapHeight(font, (Baseline.Line - Baseline.CapTop + 1) * RowPixels)),
      Raw(QRawFont::fromFont(Font)) {
  const QFontMetricsF metrics(Font);
  XHeight = metrics.xHeight();
  Ascender = -metrics.tightBoundingRect("l").top();
}

QImage TFontDots::Rendering(char32_t character, const TRaster& raster) const {
  if (character == 0 || character == 0xFFFD || !Raw.supportsCharacter(character)) return {};
  const QString text = QString::fromUcs4(&character, 1);
  // The baseline is the bottom edge of the line's pin.
  const int baseline = Baseline.Line * RowPixels;
  // Box drawing and blocks keep the common size even where they run past the grid.
  if (TilesWithNeighbours(character)) return Drawn(Font, text, ImageHeight, baseline, true);

  // A glyph taller than the head prints above the line, such as a letter
  // with a mark, is drawn smaller, still on the line, so that the mark is not
  // lost. Round letters rise a little above the flat ones; that little is
  // cut off. A tail longer than the pins below the line is not fitted either
  // (DotsOf puts the rest onto the lowest pin): fitting it would shrink every
  // letter with a tail.
  constexpr int overshoot = RowPixels / 4;
  const int room = (Baseline.Line - Baseline.Top + 1) * RowPixels;
  QFont font = Font;
  font.setPixelSize(std::max(1, qRound(Font.pixelSize() * raster.Size)));
  const auto stretch = [&] {
    const qreal scale = font.pixelSize() / static_cast<qreal>(Font.pixelSize());
    return AscenderStretch(character, XHeight * scale, Ascender * scale, room);
  };
  if (const int above = InkAbove(font, text, stretch()); above > room + overshoot) {
    // Hinting may round the smaller glyph up by a pixel: step down until it fits.
    for (int size = font.pixelSize() * room / above; size >= 1; --size) {
      font.setPixelSize(size);
      if (InkAbove(font, text, stretch()) <= room + overshoot) break;
    }
  }
  return Drawn(font, text, ImageHeight, baseline, false, raster.Shift, stretch());
}

std::optional<TDots> TFontDots::DotsOf(char32_t character, const TRaster& raster,
                                       QImage* rendering) const {
  const QImage image = Rendering(character, raster);
  if (rendering != nullptr) *rendering = image;
  if (image.isNull()) return std::nullopt;
  const bool tile = TilesWithNeighbours(character);
  TPinCoverage coverage{};
  TPinDots edges{};
  for (int y = 0; y < ImageHeight; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const int pin = y / RowPixels + 1;
    for (int x = 0; x < ImageWidth; ++x) {
      if (IsInk(line[x])) ++coverage[pin - 1][x / ColumnPixels];
    }
    // A tile's ink at the image's edge: a line that goes on into the next
    // character. Half a column's pixels allow for rounding at the edge.
    if (tile) {
      const auto* end = line + ImageWidth;
      edges[pin - 1].front() |= std::any_of(line, line + ColumnPixels / 2, IsInk);
      edges[pin - 1].back() |= std::any_of(end - ColumnPixels / 2, end, IsInk);
    }
  }
  // A tail longer than the head reaches goes onto the lowest pin below the
  // line, so that it still shows where it turns (у's hook) or what crosses it
  // (ұ's bar), rather than being cut to a stem like ү's.
  const int lowest = PinOfRow(true, 1);
  if (!tile && Baseline.Line < lowest) {
    for (int pin = lowest + 1; pin <= Esc9Pin.Pins; ++pin) {
      for (int c = 0; c < Esc9Pin.Columns; ++c) {
        coverage[lowest - 1][c] = std::max(coverage[lowest - 1][c], coverage[pin - 1][c]);
        coverage[pin - 1][c] = 0;
      }
    }
  }
  return PlacedDots(coverage, raster.Minimum, edges);
}

TShape TFontDots::GlyphShape(const QString& text) const {
  constexpr int size = 128;
  QFont font = Font;
  font.setPixelSize(size);
  QImage image(2 * size, 2 * size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPointF(size / 2.0, size * 1.5), text);
  painter.end();
  TInkPicture picture(static_cast<std::size_t>(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      picture[static_cast<std::size_t>(y)].push_back(IsInk(line[x]));
  }
  // Specks of a stroke's width or less are no piece nor counter.
  return ShapeOf(picture, size * size / 400);
}

std::optional<TDots> TFontDots::Dots(int code) const {
  return CharacterDots(CodePage.ScreenCodePoint(code));
}

std::optional<TDots> TFontDots::CharacterDots(char32_t character) const {
  if (Raw.supportsCharacter(character)) {
    if (auto sign = DrawnSignDots(character, Baseline)) return sign;
  }
  auto dots = DotsOf(character, {});
  const QString text = QString::fromUcs4(&character, 1);
  if (!dots || TilesWithNeighbours(character) || !text.front().isLetter()) return dots;
  const TShape glyph = GlyphShape(text);
  auto misses = [&](const TDots& candidate) {
    const TShape printed = PrintedShape(candidate);
    return std::abs(printed.Pieces - glyph.Pieces) + std::abs(printed.Counters - glyph.Counters);
  };
  // The least change first: a capital with a mark made from its plain
  // letter; a shift, a threshold, then, for a letter with a mark only, a
  // smaller size; the others keep their height on the line.
  const bool marked = text.front().decompositionTag() == QChar::Canonical;
  if (marked) {
    const char32_t plainCharacter = text.front().decomposition().front().unicode();
    if (const auto plain = CharacterDots(plainCharacter)) {
      if (const auto composed = MarkedFromPlain(*dots, *plain); composed && misses(*composed) == 0)
        return composed;
    }
  }
  int best = misses(*dots);
  if (best == 0) return dots;
  // Of the rasters that keep the most of the shape, the one that looks most
  // like the glyph: the first to keep it is no better than the others, and
  // may print a stem that wavers from column to column (р read as п).
  double bestUnlikeness = 1;
  for (const double size : {1.0, 0.9, 0.8}) {
    if (size < 1.0 && (!marked || best == 0)) break;
    for (const int minimum : {MinimumCoverage, MinimumCoverage * 2 / 3, MinimumCoverage * 3 / 2}) {
      for (const int shift : {0, 1, -1, 2, -2}) {
        QImage rendering;
        const auto candidate = DotsOf(character, {shift, size, minimum}, &rendering);
        if (!candidate) continue;
        const int miss = misses(*candidate);
        if (miss > best) continue;
        const double unlikeness = Unlikeness(rendering, *candidate);
        if (miss < best || unlikeness < bestUnlikeness) {
          best = miss;
          bestUnlikeness = unlikeness;
          dots = candidate;
        }
      }
    }
  }
  return dots;
}

std::optional<TGlyphSource> InstalledFontDots(const std::string& family) {
  const QString name = QString::fromStdString(family);
  if (!QFontDatabase::families().contains(name, Qt::CaseInsensitive)) return std::nullopt;
  // A font of its own for each thread: Qt's fonts are reentrant, not shared.
  return [name]() -> TCharacterDots {
    auto font = std::make_shared<const TFontDots>(QFont(name), DefaultBaselineRow, Cp866());
    return [font](char32_t character) { return font->CharacterDots(character); };
  };
}
