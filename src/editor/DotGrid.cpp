#include "DotGrid.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <algorithm>

#include "DotGridAccessible.h"

namespace {

constexpr int Cols = TESymbol::ColCount;
constexpr int Rows = TESymbol::RowCount;

}  // namespace

TDotGrid::TDotGrid(QWidget* parent) : TImage(PictureWidth, PictureHeight, parent) {
  InstallDotGridAccessibility();

  // Tab reaches the grid; a mouse click keeps the focus where it was, so that
  // drawing with the mouse looks as it always did.
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName(tr("Сетка точек символа"));
  setAccessibleDescription(
      tr("11 столбцов и 8 строк точек; строка 1 нижняя. Щелчок мышью или Пробел ставит или "
         "убирает точку."));
  setToolTip(
      tr("Стрелки: выбрать точку; Пробел: поставить или убрать её\n"
         "Ctrl+стрелки: сдвинуть рисунок на одну точку\n"
         "Ctrl+Z: отменить; Ctrl+Shift+Z или Ctrl+Y: повторить\n"
         "Delete: очистить символ\n"
         "Ctrl+C, Ctrl+V: копировать и вставить символ\n"
         "Клавиша меню или Shift+F10: список команд"));
}

void TDotGrid::SetSymbol(const TESymbol* symbol) {
  Symbol = symbol;
  Announced = symbol != nullptr ? symbol->Dots : TDots{};
}

bool TDotGrid::IsSet(int col, int row) const {
  return Symbol != nullptr && ::IsSet(Symbol->Dots, col, row);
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

void TDotGrid::AnnounceChanges() {
  if (Symbol == nullptr) return;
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
  Announced = Symbol->Dots;
}

void TDotGrid::AnnounceCursor() {
  if (!QAccessible::isActive() || !hasFocus()) return;
  if (QAccessibleInterface* cell = DotCellInterface(this, CurCol, CurRow)) {
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
  }
}

void TDotGrid::paintEvent(QPaintEvent* event) {
  TImage::paintEvent(event);
  if (!hasFocus()) return;
  // Bars along the top and bottom of the dot's box: the neighbouring columns'
  // dots cover its sides by half, but rows do not overlap, so nothing of
  // another dot is hidden.
  QPainter painter(this);
  const QRect box = DotBox(CurCol, CurRow);
  // The neighbours' circles reach ColumnStep / 2 into the box on these rows.
  const int inset = ColumnStep / 2 + 1;
  const QColor frame = palette().color(QPalette::WindowText);
  painter.fillRect(QRect(box.left() + inset, box.top(), box.width() - 2 * inset, 2), frame);
  painter.fillRect(QRect(box.left() + inset, box.bottom() - 1, box.width() - 2 * inset, 2), frame);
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
        emit DotActivated(CurCol, CurRow);
        return;
    }
  }
  if (mods == Qt::ShiftModifier && event->key() == Qt::Key_F10) return OpenMenu();
  // Enter and Esc go on to the page: Next and Exit.
  TImage::keyPressEvent(event);
}

void TDotGrid::focusInEvent(QFocusEvent* event) {
  TImage::focusInEvent(event);
  update(DotBox(CurCol, CurRow));
  AnnounceCursor();
}

void TDotGrid::focusOutEvent(QFocusEvent* event) {
  TImage::focusOutEvent(event);
  update(DotBox(CurCol, CurRow));
}

void TDotGrid::contextMenuEvent(QContextMenuEvent* event) {
  // Every mouse button draws (a right-button release toggles a dot), so only
  // the keyboard's Menu key opens the menu.
  if (event->reason() == QContextMenuEvent::Keyboard) OpenMenu();
  event->accept();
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
