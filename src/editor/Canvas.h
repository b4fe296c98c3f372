#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

// Pen-and-brush drawing on an image with pixel-exact rules: a one-pixel solid
// pen, no antialiasing; Rectangle and Ellipse paint inside their box without its
// right column and bottom row (corners in either order); LineTo does not paint
// its end point. Pen and brush colours persist between calls.
class TCanvas {
 public:
  explicit TCanvas(QImage& image) : Image(image) {}

  QColor PenColor = Qt::black;
  QColor BrushColor = Qt::white;

  void Rectangle(int x1, int y1, int x2, int y2);
  void Ellipse(int x1, int y1, int x2, int y2);
  void MoveTo(int x, int y) { PenPos = QPoint(x, y); }
  void LineTo(int x, int y);

 private:
  QImage& Image;
  QPoint PenPos;
};
