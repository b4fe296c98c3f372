/*
 * Paints a character's dots over a faint grid, scaled by CellSize from the top left of the box.
 * The painter's state is saved and restored, so the caller's pen and brush survive.
 */
#include "SmallDots.h"

#include <QPainter>

#include "DotColours.h"

void SmallDots::Paint(QPainter& painter, const QRect& box, const TDots& dots,
                      const QColor& colour) {
  // The grid is fainter than on the drawing page: at this size red lines
  // would drown the dots.
  QColor grid = clRed;
  grid.setAlpha(70);
  constexpr int g = CellSize;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(grid);
  for (int x = box.left(); x <= box.right(); x += g)
    painter.drawLine(x, box.top(), x, box.bottom());
  for (int y = box.top(); y <= box.bottom(); y += g)
    painter.drawLine(box.left(), y, box.right(), y);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  for (int c = 1; c <= Esc9Pin.Columns; ++c) {
    for (int r = 1; r <= Esc9Pin.Rows; ++r) {
      if (!IsSet(dots, c, r)) continue;
      // Rows count upwards, so row 1 is at the bottom. With cells of 4, column 3 starts 4 pixels
      // from the left.
      painter.drawEllipse(
          QRectF(box.left() + (c - 1) * g / 2.0, box.top() + (Esc9Pin.Rows - r) * g, g, g));
    }
  }
  painter.restore();
}
