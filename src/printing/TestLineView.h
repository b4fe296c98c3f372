#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "TestLine.h"

// A picture of the test line as the printer puts it on paper. It is as big as
// its content; the page puts it in a scroll area.
class TTestLineView : public QWidget {
  Q_OBJECT

 public:
  // Sizes in logical pixels. A row is 1/72 inch and a half-step 1/120 inch,
  // so a half-step is 0.6 of a row; a printed dot is about a row across.
  static constexpr double RowStep = 6.0;
  static constexpr double HalfStep = RowStep * 72 / 120;
  static constexpr double Margin = 2 * RowStep;

  // Paper, ink and marks do not follow the palette: they stand for paper and ribbon.
  static inline const QColor Paper{255, 255, 255};
  static inline const QColor Ink{0, 0, 0};
  static inline const QColor FoulInk{255, 128, 0};  // a dot the printer may drop
  static inline const QColor BaselineColor{0, 90, 200};
  static inline const QColor LeftToPrinterCellColor{160, 160, 160};  // the printer's own character

  explicit TTestLineView(QWidget* parent = nullptr);

  void SetTestLine(TPrintedLine line);
  const TPrintedLine& TestLine() const { return Line; }
  // What the printer does instead of printing the drawn characters; empty when it prints them.
  QString NoticeText() const { return QString::fromStdString(Line.Notice); }

  // One line of rich text that names the marks in their own colours.
  static QString LegendText();

  // The picture of a test line halfSteps wide and rows high, margins included.
  static QSize PaperSize(int halfSteps, int rows);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TPrintedLine Line;
};
