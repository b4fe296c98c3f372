/*
 * Keeps a picture in memory, copies the exposed part to the screen on each repaint, and passes
 * mouse events on as signals with whole-pixel positions.
 */
#include "Image.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

TImage::TImage(int width, int height, QWidget* parent)
    : QWidget(parent), Bitmap(width, height, QImage::Format_RGB32) {
  // A new QImage has uninitialised pixels, so it is filled before the first paint.
  Bitmap.fill(palette().color(QPalette::Base));
  // The widget is exactly as large as the bitmap, so mouse positions and repaint rectangles need
  // no conversion.
  setFixedSize(width, height);
  setAttribute(Qt::WA_StaticContents);
}

void TImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // At a display scale above 1 the dots must stay crisp, not smoothed.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QRect dirty = event->rect();
  painter.drawImage(dirty, Bitmap, dirty);
}

void TImage::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit MouseMove(event->modifiers(), at.x(), at.y());
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit MouseUp(event->button(), event->modifiers(), at.x(), at.y());
}
