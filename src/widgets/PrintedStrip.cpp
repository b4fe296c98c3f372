#include "PrintedStrip.h"

#include <QPainter>

TPrintedStrip::TPrintedStrip(QWidget* parent) : TTestLineView(EnlargedInch, MaxCharacters, parent) {
  setObjectName("imagePrinted");
  setAccessibleName(tr("Как напечатает принтер"));
  setToolTip(LegendText());
  // Room for the most characters it shows, so that the page keeps its size at
  // the range's first and last codes too.
  setFixedSize(PaperSize(Esc9Pin.Pins));
}

void TPrintedStrip::SetCharacters(const std::vector<TESymbol>& characters, int current) {
  Current = current;
  SetTestLine(PrintedCharacters(characters));
}

void TPrintedStrip::paintEvent(QPaintEvent* event) {
  TTestLineView::paintEvent(event);
  if (Current < 0 || Current >= static_cast<int>(TestLine().Cells.size())) return;
  // A bar in the bottom margin under the current character's columns.
  const TPrintedCell& cell = TestLine().Cells[static_cast<std::size_t>(Current)];
  const double left = Margin() + cell.X * HalfStep();
  const double width = (Esc9Pin.Columns - 1) * HalfStep() + RowStep();
  const double top = Margin() + TestLine().Height() * RowStep() + RowStep() / 2;
  QPainter painter(this);
  painter.fillRect(QRectF(left, top, width, 2), palette().color(QPalette::Highlight));
}
