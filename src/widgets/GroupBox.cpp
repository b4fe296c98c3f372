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
  // Where Fusion's picture lies: below the title or check box, and a pixel in.
  const int titleHeight =
      title().isEmpty() && !isCheckable()
          ? 0
          : std::max(style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &option, this),
                     option.fontMetrics.height());
  frame.adjust(1, titleHeight + 4, 0, 0);
  // The picture's see-through grey and its faint shade, on any palette.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QColor(115, 115, 115, 49));
  painter.setBrush(QColor(0, 0, 0, 3));
  painter.drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
  option.subControls &= ~QStyle::SC_GroupBoxFrame;
  painter.drawComplexControl(QStyle::CC_GroupBox, option);
}
