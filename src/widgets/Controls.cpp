/*
 * Builds controls and arranges them with plain functions that keep no state between calls. Each
 * maker creates its widget as a child of the given parent, which then owns it, and sets the object
 * name before returning it. The other functions take widgets already built: they line them up in a
 * row, chain them for the Tab key, or hold a dialog's layout to a minimum width.
 */
#include "Controls.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

QLabel* MakeNote(QWidget* parent, const char* name, const QString& text) {
  QLabel* label = MakeLabel(parent, name, text);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text, bool checked) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

QFrame* MakeBevel(QWidget* parent) {
  auto* bevel = new QFrame(parent);
  bevel->setObjectName("Bevel1");
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  return bevel;
}

QScrollArea* MakeNoteArea(QWidget* parent, const char* name, QWidget* notes, int lines) {
  auto* area = new QScrollArea(parent);
  area->setObjectName(name);
  area->setFrameShape(QFrame::NoFrame);
  area->setFocusPolicy(Qt::NoFocus);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setWidgetResizable(true);
  // The area takes ownership of the notes here. Being resizable, it keeps them as wide as the
  // viewport, so their text wraps instead of running past the hidden horizontal bar.
  area->setWidget(notes);
  area->viewport()->setBackgroundRole(QPalette::Window);
  // Measured once, in the font the notes have now: 3 lines with a spacing of 17 give 51 pixels.
  area->setFixedHeight(lines * notes->fontMetrics().lineSpacing());
  // The lines wrap to the page; they must not widen it.
  area->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return area;
}

// The row is returned without a parent; the caller must add it to a layout or set it on a widget.
QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right,
                       QWidget* middle) {
  auto* row = new QHBoxLayout;
  for (QWidget* button : left) row->addWidget(button);
  if (middle != nullptr) {
    row->addWidget(middle, 1);
  } else {
    row->addStretch();
  }
  for (QWidget* button : right) row->addWidget(button);
  return row;
}

void SetTabOrder(std::initializer_list<QWidget*> order) {
  // Links neighbours in pairs: A, B, C gives A to B, then B to C. An empty list or a single widget
  // links nothing.
  for (auto it = order.begin(); it != order.end() && it + 1 != order.end(); ++it) {
    QWidget::setTabOrder(*it, *(it + 1));
  }
}

void KeepTitleWhole(QDialog* dialog, QBoxLayout* layout) {
  // The bar's icon and its buttons: three of them, about a line high each, and padding.
  QFont bold = dialog->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int buttons = 4 * 2 * metrics.height();
  const QMargins margins = layout->contentsMargins();
  // The layout adds its margins round the spacer, so they are taken off here: a title of 200, 128
  // for the buttons and margins of 9 give 310.
  const int width =
      metrics.horizontalAdvance(dialog->windowTitle()) + buttons - margins.left() - margins.right();
  layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
}
