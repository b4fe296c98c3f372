#pragma once

#include <QString>
#include <QWidget>

#include "TestLine.h"

// A picture of printed characters as the printer puts them on paper: a
// strip of a few of them enlarged (under the grid), or a test line at the
// paper's own size, 80 columns wide, each line of 80 wrapped onto the next as
// the printer wraps it (on the final page, which puts it in a scroll area).
class TTestLineView : public QWidget {
  Q_OBJECT

 public:
  // How the paper is shown, in logical pixels an inch: enlarged six times
  // the usual screen's, or at its own size on one (96 logical pixels an inch).
  static constexpr double EnlargedInch = 432;
  static constexpr double ActualInch = 96;

  // The picture `columns` characters wide (at 10 an inch), `inch` pixels an inch.
  explicit TTestLineView(double inch = ActualInch, int columns = TPrintedLine::LineLength,
                         QWidget* parent = nullptr);

  void SetTestLine(TPrintedLine line);
  const TPrintedLine& TestLine() const { return Line; }
  // What the printer does instead of printing the drawn characters; empty when it prints them.
  QString NoticeText() const { return QString::fromStdString(Line.Notice); }

  // One line of rich text that names the marks in their own colours.
  static QString LegendText();

  // Sizes in logical pixels. A row is 1/72 inch and a half-step 1/120 inch,
  // so a half-step is 0.6 of a row; a printed dot is about a row across, a
  // little more as the ink spreads.
  double RowStep() const { return Inch / 72; }
  double HalfStep() const { return Inch / 120; }
  double Margin() const { return 2 * RowStep(); }

  // The picture of the paper's width, rows high, margins included.
  QSize PaperSize(int rows) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double PaperX(double halfSteps) const { return Margin() + halfSteps * HalfStep(); }
  double PaperY(double rows) const { return Margin() + rows * RowStep(); }

  double Inch;
  int Columns;
  TPrintedLine Line;
};
