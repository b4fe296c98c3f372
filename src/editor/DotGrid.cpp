#include "DotGrid.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "DotColours.h"
#include "DotGridAccessible.h"

namespace {

// The cursor's ring, in logical pixels.
constexpr qreal CursorWidth = 3;

constexpr int Cols = Esc9Pin.Columns;
constexpr int Rows = Esc9Pin.Rows;

}  // namespace

TDotGrid::TDotGrid(QWidget* parent)
    : QWidget(parent), Bitmap(PictureWidth, PictureHeight, QImage::Format_RGB32) {
  InstallDotGridAccessibility();
  setFixedSize(PictureWidth, PictureHeight);
  setAttribute(Qt::WA_StaticContents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Tab reaches the grid; a mouse click keeps the focus where it was.
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName(tr("Сетка точек символа"));
  setAccessibleDescription(
      tr("%1 столбцов и %2 строк точек; строка 1 нижняя. Щелчок мышью или Пробел ставит или "
         "убирает точку.")
          .arg(Esc9Pin.Columns)
          .arg(Esc9Pin.Rows));
  setToolTip(
      tr("Стрелки: выбрать точку; Пробел: поставить или убрать её\n"
         "Ctrl+стрелки: сдвинуть рисунок на одну точку\n"
         "Ctrl+Z: отменить; Ctrl+Shift+Z или Ctrl+Y: повторить\n"
         "Delete: очистить символ\n"
         "Ctrl+C, Ctrl+V: копировать и вставить символ\n"
         "Клавиша меню или Shift+F10: список команд"));
  Draw(rect());
}

void TDotGrid::SetDots(const TDots& dots) {
  Stroke.reset();
  Shown = dots;
  Announced = dots;
  Draw(rect());
}

void TDotGrid::SetLeftToPrinter(bool left) {
  Stroke.reset();
  if (left == LeftToPrinter) return;
  LeftToPrinter = left;
  Draw(rect());
}

QRect TDotGrid::DotBox(int col, int row) {
  return QRect((col - 1) * ColumnStep, (Rows - row) * CellSize, CellSize, CellSize);
}

std::optional<std::pair<int, int>> TDotGrid::PointToCell(int x, int y) {
  if (x < 0 || x >= PictureWidth || y < 0 || y >= PictureHeight) return std::nullopt;
  // Division truncates toward zero: the first half step left of column 1 is column 1 too.
  const int col = std::min((x - ColumnStep / 2) / ColumnStep + 1, Cols);
  const int row = Rows - y / CellSize;
  if (row < 1) return std::nullopt;
  return std::make_pair(col, row);
}

QColor TDotGrid::DotColor() const { return LeftToPrinter ? LeftToPrinterColor : clRed; }

void TDotGrid::Draw(const QRect& area) {
  QPainter painter(&Bitmap);
  painter.setClipRect(area);
  painter.fillRect(area, palette().color(QPalette::Base));
  painter.setPen(DotColor());
  painter.setBrush(DotColor());
  for (int c = 1; c <= Cols; ++c) {
    for (int r = 1; r <= Rows; ++r) {
      // An outlined circle covers one pixel more than the rectangle it is given.
      if (IsSet(c, r)) painter.drawEllipse(DotBox(c, r).adjusted(0, 0, -1, -1));
    }
  }
  // The grid over the dots: lines every cell, the last ones on the picture's edge.
  for (int x = 0; x < PictureWidth; x += CellSize) painter.drawLine(x, 0, x, PictureHeight - 1);
  for (int y = 0; y < PictureHeight; y += CellSize) painter.drawLine(0, y, PictureWidth - 1, y);
  painter.end();
  update(area);
}

void TDotGrid::SetDot(int col, int row, bool set) {
  Shown[col - 1][row - 1] = set ? 1 : 0;
  // Neighbouring columns overlap this circle by half: they are painted anew too.
  Draw(DotBox(col, row).adjusted(-ColumnStep, 0, ColumnStep, 0).intersected(rect()));
}

void TDotGrid::ToggleDot(int col, int row) {
  if (LeftToPrinter) return;
  const TDots before = Shown;
  SetDot(col, row, !IsSet(col, row));
  Changed(before);
}

void TDotGrid::Changed(const TDots& before) {
  if (before == Shown) return;
  AnnounceChanges();
  emit DotsChanged(before);
}

void TDotGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // At a display scale above 1 the dots must stay crisp, not smoothed.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QRect dirty = event->rect();
  painter.drawImage(dirty, Bitmap, dirty);
  if (!hasFocus()) return;
  // The cursor: a ring round the dot, in the selection colour, with a thin
  // line of the selection's text colour inside it, so that it shows plainly
  // on a set dot and on an empty one, in any palette. It lies over the
  // picture, which stays as it is. Over the set dots beside it, which overlap
  // its box by half, it still shows: between two of them it is all there is
  // to see of an empty dot.
  const QRectF box = DotBox(CurCol, CurRow);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(palette().color(QPalette::Highlight), CursorWidth));
  const qreal ring = CursorWidth / 2.0;
  painter.drawEllipse(box.adjusted(ring, ring, -ring, -ring));
  painter.setPen(QPen(palette().color(QPalette::HighlightedText), 1));
  const qreal inner = CursorWidth + 0.5;
  painter.drawEllipse(box.adjusted(inner, inner, -inner, -inner));
}

void TDotGrid::mousePressEvent(QMouseEvent* event) {
  Stroke.reset();
  if (LeftToPrinter) return;
  const QPoint at = event->position().toPoint();
  if (const auto cell = PointToCell(at.x(), at.y())) {
    Stroke = TStroke{*cell, !IsSet(cell->first, cell->second), false, at, Shown};
  }
}

void TDotGrid::mouseMoveEvent(QMouseEvent* event) {
  if (Stroke) StrokeThrough(event->position().toPoint());
}

void TDotGrid::mouseReleaseEvent(QMouseEvent* event) {
  // Any button draws; a release that ends no stroke turns over the dot under it.
  const QPoint at = event->position().toPoint();
  const std::optional<TStroke> stroke = std::exchange(Stroke, std::nullopt);
  if (LeftToPrinter) return;
  if (stroke && stroke->Painting) {
    Stroke = stroke;
    StrokeThrough(at);
    Stroke.reset();
    Changed(stroke->Before);
    return;
  }
  if (const auto cell = PointToCell(at.x(), at.y())) ToggleDot(cell->first, cell->second);
}

// Every dot on the way from the last point: a quick drag skips dots between two move events.
void TDotGrid::StrokeThrough(QPoint to) {
  const QPoint from = Stroke->Last;
  Stroke->Last = to;
  const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
  for (int i = 1; i <= steps; ++i) {
    const QPoint at = from + (to - from) * i / steps;
    const auto cell = PointToCell(at.x(), at.y());
    if (!cell || (!Stroke->Painting && *cell == Stroke->From)) continue;
    if (!Stroke->Painting) {
      Stroke->Painting = true;
      SetDot(Stroke->From.first, Stroke->From.second, Stroke->Set);
    }
    if (IsSet(cell->first, cell->second) != Stroke->Set) {
      SetDot(cell->first, cell->second, Stroke->Set);
    }
  }
}

void TDotGrid::AnnounceChanges() {
  for (int c = 1; c <= Cols && QAccessible::isActive(); ++c) {
    for (int r = 1; r <= Rows; ++r) {
      if (::IsSet(Announced, c, r) == IsSet(c, r)) continue;
      if (QAccessibleInterface* cell = DotCellInterface(this, c, r)) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(cell, changed);
        QAccessible::updateAccessibility(&event);
      }
    }
  }
  Announced = Shown;
}

void TDotGrid::AnnounceCursor() {
  if (!QAccessible::isActive() || !hasFocus()) return;
  if (QAccessibleInterface* cell = DotCellInterface(this, CurCol, CurRow)) {
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
  }
}

void TDotGrid::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::NoModifier) {
    switch (event->key()) {
      case Qt::Key_Left:
        return MoveCursor(CurCol - 1, CurRow);
      case Qt::Key_Right:
        return MoveCursor(CurCol + 1, CurRow);
      case Qt::Key_Up:
        return MoveCursor(CurCol, CurRow + 1);
      case Qt::Key_Down:
        return MoveCursor(CurCol, CurRow - 1);
      case Qt::Key_Space:
        return ToggleDot(CurCol, CurRow);
    }
  }
  if (mods == Qt::ShiftModifier && event->key() == Qt::Key_F10) return OpenMenu();
  // Enter and Esc go on to the window: Next and Exit.
  QWidget::keyPressEvent(event);
}

void TDotGrid::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update(DotBox(CurCol, CurRow));
  AnnounceCursor();
}

void TDotGrid::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update(DotBox(CurCol, CurRow));
}

void TDotGrid::contextMenuEvent(QContextMenuEvent* event) {
  // Every mouse button draws (a right-button release turns a dot over), so
  // only the keyboard's Menu key opens the menu.
  if (event->reason() == QContextMenuEvent::Keyboard) OpenMenu();
  event->accept();
}

void TDotGrid::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) Draw(rect());
}

void TDotGrid::MoveCursor(int col, int row) {
  col = std::clamp(col, 1, Cols);
  row = std::clamp(row, 1, Rows);
  if (col == CurCol && row == CurRow) return;
  update(DotBox(CurCol, CurRow));
  CurCol = col;
  CurRow = row;
  update(DotBox(CurCol, CurRow));
  AnnounceCursor();
}

void TDotGrid::OpenMenu() {
  if (actions().isEmpty()) return;
  QMenu::exec(actions(), mapToGlobal(DotBox(CurCol, CurRow).center()), nullptr, this);
}
