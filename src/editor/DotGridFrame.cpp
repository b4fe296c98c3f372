#include "DotGridFrame.h"

#include <QBoxLayout>
#include <QPainter>
#include <algorithm>

#include "DotGrid.h"

namespace {

// Room around the grid, as it has always had, and more when the numbers need it.
constexpr int Margin = 24;

}  // namespace

TDotGridFrame::TDotGridFrame(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  DotGrid = new TDotGrid(this);
  const QFontMetrics metrics = fontMetrics();
  const int side = std::max(Margin, metrics.horizontalAdvance("8") + 2 * frameWidth() + 8);
  const int band = std::max(Margin, metrics.height() + frameWidth() + 4);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(side, band, side, band);
  layout->addWidget(DotGrid);
  setToolTip(
      tr("Строки считаются снизу, столбцы слева. Точки стоят и в клетках, и на линиях между "
         "ними: соседние столбцы отстоят на полклетки."));
}

void TDotGridFrame::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  const QRect grid = DotGrid->geometry();
  const int height = fontMetrics().height();
  for (int r = 1; r <= Esc9Pin.Rows; ++r) {
    const QRect box = TDotGrid::DotBox(1, r).translated(grid.topLeft());
    painter.drawText(QRect(contentsRect().left(), box.top(),
                           grid.left() - contentsRect().left() - 4, box.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(r));
  }
  for (int c = 1; c <= Esc9Pin.Columns; ++c) {
    const int x = grid.left() + TDotGrid::DotBox(c, 1).center().x();
    const int y = c % 2 == 1 ? grid.bottom() + 2 : grid.top() - 2 - height;
    painter.drawText(QRect(x - TDotGrid::CellSize / 2, y, TDotGrid::CellSize, height),
                     Qt::AlignCenter, QString::number(c));
  }
}
