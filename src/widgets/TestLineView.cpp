#include "TestLineView.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "DotColours.h"

namespace {

double PaperX(double halfSteps) {
  return TTestLineView::Margin + halfSteps * TTestLineView::HalfStep;
}
double PaperY(double rows) { return TTestLineView::Margin + rows * TTestLineView::RowStep; }

}  // namespace

TTestLineView::TTestLineView(QWidget* parent) : QWidget(parent) {
  setObjectName("imageTestLine");
  setAccessibleName(tr("Предпросмотр пробной строки"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TTestLineView::SetTestLine(TPrintedLine line) {
  Line = std::move(line);
  updateGeometry();
  resize(sizeHint());
  update();
}

QString TTestLineView::LegendText() {
  const auto mark = [](const QColor& colour, const char* sign) {
    return QString("<span style=\"color:%1\">%2</span>").arg(colour.name(), sign);
  };
  return tr("%1 точку принтер может пропустить; %2 нижний край символов; %3 символ самого "
            "принтера")
      .arg(mark(FoulInkColor, "●"), mark(BaselineColor, "━"), mark(LeftToPrinterColor, "┅"));
}

QSize TTestLineView::PaperSize(int halfSteps, int rows) {
  return {static_cast<int>(std::ceil(2 * Margin + halfSteps * HalfStep)),
          static_cast<int>(std::ceil(2 * Margin + rows * RowStep))};
}

QSize TTestLineView::sizeHint() const { return PaperSize(Line.Width(), Line.Height()); }

void TTestLineView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), PaperColor);

  // Lines and frames on whole pixels, crisp; dots antialiased, round.
  constexpr int lineLength = TPrintedLine::LineLength;
  for (int line = 0; line < Line.LineCount(); ++line) {
    const int cells = std::min<int>(lineLength, Line.Cells.size() - line * lineLength);
    const double y = PaperY(line * TPrintedLine::LinePitch + Esc9Pin.Rows);
    painter.fillRect(QRectF(PaperX(0), y, cells * Esc9Pin.CellWidth * HalfStep, 1), BaselineColor);
  }

  // A character of the printer's own: its place is shown, its shape is not known.
  painter.setPen(QPen(LeftToPrinterColor, 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  for (const auto& cell : Line.Cells) {
    if (!cell.LeftToPrinter) continue;
    const int top = cell.Line * TPrintedLine::LinePitch;
    painter.drawRect(
        QRectF(QPointF(PaperX(cell.X), PaperY(top)),
               QPointF(PaperX(cell.X + Esc9Pin.Columns - 1) + RowStep, PaperY(top + Esc9Pin.Pins)))
            .toRect()
            .adjusted(0, 0, -1, -1));
  }

  painter.setRenderHint(QPainter::Antialiasing);
  // Foul dots last, so that an ink neighbour overlapping them does not hide the mark.
  painter.setPen(Qt::NoPen);
  for (bool foul : {false, true}) {
    painter.setBrush(foul ? FoulInkColor : InkColor);
    for (const auto& dot : Line.Dots) {
      if (dot.Foul != foul) continue;
      const QPointF centre(PaperX(dot.X) + RowStep / 2, PaperY(dot.Y) + RowStep / 2);
      painter.drawEllipse(centre, RowStep / 2, RowStep / 2);
    }
  }
}
