#include "FontDots.h"

#include <QPainter>
#include <algorithm>

#include "Cp866.h"

namespace {

constexpr int ImageWidth = TESymbol::ColCount * TFontDots::ColumnPixels;
constexpr int ImageHeight = TESymbol::RowCount * TFontDots::RowPixels;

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

}  // namespace

QString Cp866Text(int code) {
  // DOS screens show DEL as a house; the drawing page's caption names it so too.
  if (code == 127) return QString(QChar(0x2302));
  return QString::fromStdString(Cp866Character(code));
}

TFontDots::TFontDots(const QFont& font, int baselineRow)
    : BaselineRow(std::clamp(baselineRow, 1, TESymbol::RowCount)),
      Font(SizedForCapHeight(font, (TESymbol::RowCount - BaselineRow + 1) * RowPixels)),
      Metrics(Font),
      Raw(QRawFont::fromFont(Font)) {}

QImage TFontDots::Rendering(int code) const {
  const QString text = Cp866Text(code);
  const char32_t ucs4 = text.toUcs4().value(0);
  if (ucs4 == 0xFFFD || !Raw.supportsCharacter(ucs4)) return {};

  // The glyph's advance is centred, as the font would place it in a cell of
  // a fixed-pitch font; box drawing then meets the cell's edges. Ink wider
  // than the grid is narrowed to fit, and ink that would stick out is moved in.
  const qreal advance = Metrics.horizontalAdvance(text);
  const QRectF ink = Metrics.tightBoundingRect(text);
  const qreal scale = ink.width() > ImageWidth ? ImageWidth / ink.width() : 1.0;
  qreal x = (ImageWidth - advance * scale) / 2;
  const qreal inkLeft = x + ink.left() * scale;
  const qreal inkRight = x + ink.right() * scale;
  if (inkLeft < 0) {
    x -= inkLeft;
  } else if (inkRight > ImageWidth) {
    x -= inkRight - ImageWidth;
  }

  QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(Font);
  painter.setPen(Qt::black);
  // The baseline is the bottom edge of the baseline row.
  painter.translate(x, (TESymbol::RowCount - BaselineRow + 1) * RowPixels);
  painter.scale(scale, 1.0);
  painter.drawText(QPointF(0, 0), text);
  return image;
}

std::optional<TDotMatrix> TFontDots::Dots(int code) const {
  const QImage image = Rendering(code);
  if (image.isNull()) return std::nullopt;
  TGlyphCoverage coverage{};
  for (int y = 0; y < ImageHeight; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const int row = TESymbol::RowCount - y / RowPixels;
    for (int x = 0; x < ImageWidth; ++x) {
      if (qGray(line[x]) < 128) ++coverage[row - 1][x / ColumnPixels];
    }
  }
  return PrintableDots(coverage, MinimumCoverage);
}
