#pragma once

#include <QGroupBox>

// A group box whose frame is drawn with lines where the style would draw a
// picture: Fusion's frame is a PNG, and reading it loads every image-format
// plugin Qt has, a cost the first page should not pay for a rectangle.
class TGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  explicit TGroupBox(const QString& title, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
