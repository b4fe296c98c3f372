#include "GroupBox.h"

#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

TGroupBox::TGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

void TGroupBox::paintEvent(QPaintEvent* event) {
  if (style()->name().compare("fusion", Qt::CaseInsensitive) != 0) {
    QGroupBox::paintEvent(event);
    return;
  }
  QStylePainter painter(this);
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  QRect frame =
      style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
  // Where Fusion's picture lies: below the title and a pixel in, light at the
  // top and sides, darker at the foot.
  const int titleHeight =
      title().isEmpty()
          ? 0
          : std::max(style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &option, this),
                     option.fontMetrics.height());
  frame.adjust(1, titleHeight + 4, 0, 0);
  if (!isFlat()) {
    const QColor window = option.palette.window().color();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(window.darker(111));
    painter.setBrush(window.darker(101));
    painter.drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter.setPen(window.darker(140));
    painter.drawLine(QPointF(frame.left() + 2, frame.bottom() + 0.5),
                     QPointF(frame.right() - 1, frame.bottom() + 0.5));
  }
  option.subControls &= ~QStyle::SC_GroupBoxFrame;
  painter.drawComplexControl(QStyle::CC_GroupBox, option);
}
