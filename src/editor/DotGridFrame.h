#pragma once

#include <QFrame>

class TDotGrid;

// The panel around the dot grid: it numbers the rows 1 to 8 from the bottom
// on the left, and the columns 1 to 11 under the grid (odd, on the cells'
// centres) and over it (even, on the lines), as the page's notes count them.
class TDotGridFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TDotGridFrame(QWidget* parent = nullptr);

  TDotGrid* Grid() const { return DotGrid; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TDotGrid* DotGrid;
};
