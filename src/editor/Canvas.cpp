#include "Canvas.h"

#include <QPainter>
#include <algorithm>

namespace {

// The box's pixels as a QRect, or an empty one when it has none.
QRect InnerBox(int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2);
  const int top = std::min(y1, y2);
  return QRect(left, top, std::max(x1, x2) - left, std::max(y1, y2) - top);
}

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  const QRect box = InnerBox(x1, y1, x2, y2);
  if (box.isEmpty()) return;
  QPainter p(&Image);
  p.fillRect(box, PenColor);
  p.fillRect(box.adjusted(1, 1, -1, -1), BrushColor);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  const QRect box = InnerBox(x1, y1, x2, y2);
  if (box.isEmpty()) return;
  QPainter p(&Image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(PenColor, 1));
  p.setBrush(BrushColor);
  // An aliased outline of a w x h rectangle covers w + 1 by h + 1 pixels.
  p.drawEllipse(box.adjusted(0, 0, -1, -1));
}

void TCanvas::LineTo(int x, int y) {
  const QPoint end(x, y);
  const QPoint step(Sign(end.x() - PenPos.x()), Sign(end.y() - PenPos.y()));
  if (step != QPoint(0, 0)) {
    QPainter p(&Image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(PenColor, 1));
    // Exact for the horizontal and vertical lines this program draws.
    p.drawLine(PenPos, end - step);
  }
  PenPos = end;
}
