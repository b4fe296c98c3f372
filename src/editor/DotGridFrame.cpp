/*
 * Surrounds the grid with margins and paints row and column numbers and a focus ring in them. The
 * constructor sizes the margins from the font, and paintEvent places its text by the grid's
 * geometry, so the gaps used in both must agree. An event filter on the grid triggers the repaint
 * when focus moves.
 */
#include "DotGridFrame.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <algorithm>

#include "DotGrid.h"
#include "FocusRing.h"

namespace {

// Room around the grid, as it has always had, and more when the numbers need it.
constexpr int Margin = 24;
// The focus ring goes round the grid, between it and its numbers.
constexpr int Ring = FocusRingWidth + 1;

}  // namespace

TDotGridFrame::TDotGridFrame(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  DotGrid = new TDotGrid(this);
  const QFontMetrics metrics = fontMetrics();
  // One digit is measured because row numbers have a single digit; the wider column numbers go
  // above and below.
  const int side = std::max(Margin, metrics.horizontalAdvance("8") + 2 * frameWidth() + 8 + Ring);
  const int band = std::max(Margin, metrics.height() + frameWidth() + 4 + Ring);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(side, band, side, band);
  layout->addWidget(DotGrid);
  // The ring shows where the keyboard is: it follows the grid's focus.
  DotGrid->installEventFilter(this);
  setToolTip(
      tr("Строки считаются снизу, столбцы слева. Точки стоят и в клетках, и на линиях между "
         "ними: соседние столбцы отстоят на полклетки."));
}

bool TDotGridFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DotGrid &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    // The ring lies outside the grid, on the frame, so the grid's own repaint would not draw or
    // erase it. The event still goes on to the grid.
    update(DotGrid->geometry().adjusted(-Ring, -Ring, Ring, Ring));
  }
  return QFrame::eventFilter(watched, event);
}

void TDotGridFrame::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QRect grid = DotGrid->geometry();
  if (DotGrid->hasFocus()) {
    PaintFocusRing(painter, grid.adjusted(-Ring, -Ring, Ring, Ring), *this);
  }
  painter.setPen(palette().color(QPalette::WindowText));
  const int height = fontMetrics().height();
  for (int r = 1; r <= Esc9Pin.Rows; ++r) {
    // DotBox is relative to the grid, so it is moved to where the grid sits in the frame.
    const QRect box = TDotGrid::DotBox(1, r).translated(grid.topLeft());
    painter.drawText(QRect(contentsRect().left(), box.top(),
                           grid.left() - contentsRect().left() - 4 - Ring, box.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(r));
  }
  for (int c = 1; c <= Esc9Pin.Columns; ++c) {
    const int x = grid.left() + TDotGrid::DotBox(c, 1).center().x();
    // Columns are 10 pixels apart but number boxes are 20 wide; alternating sides puts neighbours
    // such as 9 and 11 exactly 20 apart, so they do not overlap.
    const int y = c % 2 == 1 ? grid.bottom() + 2 + Ring : grid.top() - 2 - Ring - height;
    painter.drawText(QRect(x - TDotGrid::CellSize / 2, y, TDotGrid::CellSize, height),
                     Qt::AlignCenter, QString::number(c));
  }
}
