#include "FocusRing.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

void PaintFocusRing(QPainter& painter, const QRect& box, const QWidget& widget) {
  painter.save();
  QPen pen(widget.palette().color(QPalette::Highlight), FocusRingWidth);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // A pen is centred on the line it draws: half its width in from the edge.
  const qreal half = FocusRingWidth / 2.0;
  painter.drawRect(QRectF(box).adjusted(half, half, -half, -half));
  painter.restore();
}
