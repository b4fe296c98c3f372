/*
 * Lays out and paints a table of character pictures, with the code of each line's first character
 * at its left. SetCharacters stores the range and resizes the widget; sizeHint and paintEvent then
 * work from the same geometry helpers, so the size and the drawn positions agree. A code's column
 * is its remainder by PerLine, so a range may begin partway along its first line.
 */
#include "GlyphTable.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "DotColours.h"
#include "SmallDots.h"

namespace {

// Between characters of a line and after its code; between lines. Narrow, so
// that a line of 16 fits a small screen at a display scale of 2.
constexpr int Gap = 2;
constexpr int LineGap = 4;
constexpr int CharacterWidth = SmallDots::Width;
constexpr int CharacterHeight = SmallDots::Height;
// The grey frame of a drawn code, in the gap round its picture.
constexpr int DrawnFrame = 1;

}  // namespace

TGlyphTable::TGlyphTable(QWidget* parent) : QWidget(parent) {
  // Qt does not clear the background for this widget, so paintEvent has to fill the whole exposed
  // area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGlyphTable::SetCharacters(int first, std::vector<TCell> characters) {
  First = first;
  Characters = std::move(characters);
  // The size hint depends on the range just stored. The explicit update is needed as well, since a
  // new range of the same size causes no resize and so no repaint.
  updateGeometry();
  resize(sizeHint());
  update();
}

int TGlyphTable::LineCount() const {
  if (Characters.empty()) return 0;
  const int last = First + static_cast<int>(Characters.size()) - 1;
  return last / PerLine - First / PerLine + 1;
}

int TGlyphTable::CodeWidth() const { return fontMetrics().horizontalAdvance("255") + 2 * Gap; }

// One gap above the first line and one below each. CharacterRect also uses this as the top of a
// line, passing the number of lines above it.
int TGlyphTable::LinesHeight(int lines) const {
  return LineGap + lines * (std::max(CharacterHeight, fontMetrics().height()) + LineGap);
}

QSize TGlyphTable::sizeHint() const {
  return {Gap + CodeWidth() + PerLine * (CharacterWidth + Gap), LinesHeight(LineCount())};
}

QRect TGlyphTable::CharacterRect(int code) const {
  const int line = code / PerLine - First / PerLine;
  const int x = Gap + CodeWidth() + code % PerLine * (CharacterWidth + Gap);
  const int y = LinesHeight(line);
  return {x, y, CharacterWidth, CharacterHeight};
}

void TGlyphTable::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QColor window = palette().color(QPalette::Base);
  painter.fillRect(event->rect(), window);
  const QColor missing = palette().color(QPalette::Window);
  const QColor drawn = DrawnColor;

  for (int i = 0; i < static_cast<int>(Characters.size()); ++i) {
    const int code = First + i;
    const QRect box = CharacterRect(code);
    // The number lies left of the character's box, so it is drawn before the test below, which
    // would skip it when only the number column is exposed.
    if (code == First || code % PerLine == 0) {
      painter.setPen(palette().color(QPalette::Text));
      painter.drawText(QRect(Gap, box.top(), CodeWidth() - 2 * Gap, box.height()),
                       Qt::AlignRight | Qt::AlignVCenter, QString::number(code));
    }
    if (!box.intersects(event->rect())) continue;
    const TCell& character = Characters[static_cast<std::size_t>(i)];
    // This case comes first and ends the cell: any dots or drawing it carries are not shown, and
    // it gets no frame.
    if (character.LeftToPrinter) {
      painter.fillRect(box, missing);
      painter.fillRect(box, QBrush(palette().color(QPalette::Mid), Qt::BDiagPattern));
      continue;
    }
    if (character.Dots) {
      SmallDots::Paint(painter, box, *character.Dots, clRed);
    } else if (character.Drawing) {
      SmallDots::Paint(painter, box, *character.Drawing, drawn);
    } else {
      painter.fillRect(box, missing);
    }
    if (character.Drawing) {
      painter.setPen(QPen(drawn, DrawnFrame));
      painter.setBrush(Qt::NoBrush);
      // The pen is centred on its path, so moving out by half its width keeps the frame off the
      // picture. Two framed neighbours each take one pixel of the gap of 2.
      painter.drawRect(QRectF(box).adjusted(-DrawnFrame / 2.0, -DrawnFrame / 2.0, DrawnFrame / 2.0,
                                            DrawnFrame / 2.0));
    }
  }
}
