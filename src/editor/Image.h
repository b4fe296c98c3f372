#pragma once

#include <QImage>
#include <QWidget>

#include "Canvas.h"

// A picture control: a retained bitmap that only its canvas changes; the widget
// copies it to the screen and reports mouse presses, drags and releases in
// image pixels.
class TImage : public QWidget {
  Q_OBJECT

 public:
  TImage(int width, int height, QWidget* parent = nullptr);

  TCanvas& Canvas() { return ImageCanvas; }
  const QImage& Picture() const { return Bitmap; }

 signals:
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  // The pointer moved with a button held.
  void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage Bitmap;
  TCanvas ImageCanvas{Bitmap};
};
