#include "TestLineView.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "DotColours.h"

TTestLineView::TTestLineView(double inch, int columns, QWidget* parent)
    : QWidget(parent), Inch(inch), Columns(columns) {
  setObjectName("imageTestLine");
  setAccessibleName(tr("Предпросмотр пробной строки"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The resize acts even where no layout manages the widget, and the update repaints when the new
// line has the size of the old one.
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

QSize TTestLineView::PaperSize(int rows) const {
  return {static_cast<int>(std::ceil(2 * Margin() + Columns * Esc9Pin.CellWidth * HalfStep())),
          static_cast<int>(std::ceil(2 * Margin() + rows * RowStep()))};
}

QSize TTestLineView::sizeHint() const { return PaperSize(std::max(Line.Height(), Esc9Pin.Pins)); }

void TTestLineView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), PaperColor);
  const double row = RowStep();

  // Lines and frames on whole pixels, crisp; dots antialiased, round.
  constexpr int lineLength = TPrintedLine::LineLength;
  for (int line = 0; line < Line.LineCount(); ++line) {
    const int cells = std::min<int>(lineLength, Line.Cells.size() - line * lineLength);
    const double y = PaperY(line * TPrintedLine::LinePitch + Esc9Pin.Rows);
    painter.fillRect(QRectF(PaperX(0), y, cells * Esc9Pin.CellWidth * HalfStep(), 1),
                     BaselineColor);
  }

  // A character of the printer's own: its shape is not ours to know, so its
  // place is shown, with the character where the printer's table is known.
  QFont font = painter.font();
  font.setPixelSize(std::max(1, static_cast<int>(Esc9Pin.Rows * row)));
  painter.setFont(font);
  painter.setBrush(Qt::NoBrush);
  for (const auto& cell : Line.Cells) {
    // The printer's space is a space on paper too.
    if (!cell.LeftToPrinter || cell.Character == U' ') continue;
    const int top = cell.Line * TPrintedLine::LinePitch;
    const QRect box =
        QRectF(QPointF(PaperX(cell.X), PaperY(top)),
               QPointF(PaperX(cell.X + Esc9Pin.Columns - 1) + row, PaperY(top + Esc9Pin.Pins)))
            .toRect()
            .adjusted(0, 0, -1, -1);
    painter.setPen(QPen(LeftToPrinterColor, 1, Qt::DotLine));
    painter.drawRect(box);
    if (cell.Character > U' ') {
      painter.setPen(LeftToPrinterColor);
      painter.drawText(box, Qt::AlignCenter, QString::fromUcs4(&cell.Character, 1));
    }
  }

  painter.setRenderHint(QPainter::Antialiasing);
  // Foul dots last, so that an ink neighbour overlapping them does not hide the mark.
  painter.setPen(Qt::NoPen);
  const double radius = std::max(row, 1.6) / 2;
  for (bool foul : {false, true}) {
    painter.setBrush(foul ? FoulInkColor : InkColor);
    for (const auto& dot : Line.Dots) {
      if (dot.Foul != foul) continue;
      const QPointF centre(PaperX(dot.X) + row / 2, PaperY(dot.Y) + row / 2);
      painter.drawEllipse(centre, radius, radius);
    }
  }
}
