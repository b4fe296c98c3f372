#include "DotGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <array>

namespace {

constexpr int Cols = TESymbol::ColCount;
constexpr int Rows = TESymbol::RowCount;

// Table cells count rows from the top, dots from the bottom.
int DotRow(int tableRow) { return Rows - tableRow; }
int TableRow(int dotRow) { return Rows - dotRow; }

// One dot as a table cell; toggling it through assistive technology asks the
// page as Space does.
class TDotCellAccessible : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface {
 public:
  TDotCellAccessible(TDotGrid* grid, int col, int row) : Grid(grid), Col(col), Row(row) {}

  bool isValid() const override { return !Grid.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return Grid ? Grid->window()->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(Grid);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return {};
    return QString("Столбец %1, строка %2").arg(Col).arg(Row);
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!Grid) return {};
    const QRect box = TDotGrid::DotBox(Col, Row);
    return QRect(Grid->mapToGlobal(box.topLeft()), box.size());
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!Grid) return s;
    s.checkable = true;
    s.checked = Grid->IsSet(Col, Row);
    s.focusable = true;
    s.focused = Grid->hasFocus() && Grid->CursorCol() == Col && Grid->CursorRow() == Row;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableCellInterface)
      return static_cast<QAccessibleTableCellInterface*>(this);
    if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return Col - 1; }
  int rowIndex() const override { return TableRow(Row); }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  QStringList actionNames() const override { return {toggleAction()}; }
  void doAction(const QString& name) override {
    if (name == toggleAction() && Grid) emit Grid->DotActivated(Col, Row);
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    return name == toggleAction() ? QStringList{"Space"} : QStringList{};
  }

 private:
  QPointer<TDotGrid> Grid;
  int Col;
  int Row;
};

// The grid as a table of 8 rows by 11 columns, top row first.
class TDotGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit TDotGridAccessible(TDotGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
  ~TDotGridAccessible() override {
    for (QAccessible::Id id : Cells) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
  }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  int childCount() const override { return Rows * Cols; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    return cellAt(index / Cols, index % Cols);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr || child->parent() != this) return -1;
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    return cell != nullptr ? cell->rowIndex() * Cols + cell->columnIndex() : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = Grid()->mapFromGlobal(QPoint(x, y));
    if (!Grid()->rect().contains(at)) return nullptr;
    // The nearest dot centre, as the mouse picks a dot.
    const int col = std::clamp((at.x() + 5) / 10, 1, Cols);
    const int row = std::clamp(Rows - at.y() / 20, 1, Rows);
    return cellAt(TableRow(row), col - 1);
  }
  QAccessibleInterface* focusChild() const override {
    if (!Grid()->hasFocus()) return nullptr;
    return cellAt(TableRow(Grid()->CursorRow()), Grid()->CursorCol() - 1);
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= Rows || column < 0 || column >= Cols) return nullptr;
    QAccessible::Id& id = Cells[row * Cols + column];
    if (id == 0) {
      id = QAccessible::registerAccessibleInterface(
          new TDotCellAccessible(Grid(), column + 1, DotRow(row)));
    }
    return QAccessible::accessibleInterface(id);
  }
  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QString columnDescription(int column) const override {
    return QString("Столбец %1").arg(column + 1);
  }
  QString rowDescription(int row) const override { return QString("Строка %1").arg(DotRow(row)); }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override { return Cols; }
  int rowCount() const override { return Rows; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  TDotGrid* Grid() const { return static_cast<TDotGrid*>(widget()); }

  mutable std::array<QAccessible::Id, Rows * Cols> Cells{};
};

QAccessibleInterface* DotGridAccessibleFactory(const QString& className, QObject* object) {
  if (className == TDotGrid::staticMetaObject.className()) {
    if (auto* grid = qobject_cast<TDotGrid*>(object)) return new TDotGridAccessible(grid);
  }
  return nullptr;
}

QAccessibleInterface* CellInterface(TDotGrid* grid, int col, int row) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
  QAccessibleTableInterface* table = iface != nullptr ? iface->tableInterface() : nullptr;
  return table != nullptr ? table->cellAt(TableRow(row), col - 1) : nullptr;
}

}  // namespace

TDotGrid::TDotGrid(QWidget* parent) : TImage(121, 161, parent) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(DotGridAccessibleFactory);
    return true;
  }();
  Q_UNUSED(factoryInstalled);

  // Tab reaches the grid; a mouse click keeps the focus where it was, so that
  // drawing with the mouse looks as it always did.
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName("Сетка точек символа");
  setAccessibleDescription(
      "11 столбцов и 8 строк точек; строка 1 нижняя. Щелчок мышью или Пробел ставит или "
      "убирает точку.");
  setToolTip(
      "Стрелки: выбрать точку; Пробел: поставить или убрать её\n"
      "Ctrl+стрелки: сдвинуть рисунок на одну точку\n"
      "Ctrl+Z: отменить; Ctrl+Shift+Z или Ctrl+Y: повторить\n"
      "Delete: очистить символ\n"
      "Ctrl+C, Ctrl+V: копировать и вставить символ\n"
      "Клавиша меню или Shift+F10: список команд");
}

void TDotGrid::SetSymbol(const TESymbol* symbol) {
  Symbol = symbol;
  Announced = symbol != nullptr ? symbol->Dots : TDots{};
}

bool TDotGrid::IsSet(int col, int row) const {
  return Symbol != nullptr && Symbol->Dots[col - 1][row - 1] == 1;
}

QRect TDotGrid::DotBox(int col, int row) { return QRect(10 * col - 10, 160 - 20 * row, 20, 20); }

void TDotGrid::AnnounceChanges() {
  if (Symbol == nullptr) return;
  for (int c = 1; c <= Cols && QAccessible::isActive(); ++c) {
    for (int r = 1; r <= Rows; ++r) {
      if ((Announced[c - 1][r - 1] == 1) == IsSet(c, r)) continue;
      if (QAccessibleInterface* cell = CellInterface(this, c, r)) {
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
  if (QAccessibleInterface* cell = CellInterface(this, CurCol, CurRow)) {
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
  }
}

void TDotGrid::paintEvent(QPaintEvent* event) {
  TImage::paintEvent(event);
  if (!hasFocus()) return;
  // Two rings of contrasting colours stay visible on a set dot, an empty one
  // and the grid lines alike.
  QPainter painter(this);
  const QRect box = DotBox(CurCol, CurRow);
  painter.setPen(
      QPen(palette().color(QPalette::WindowText), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.drawRect(QRectF(box).adjusted(1, 1, -1, -1));
  painter.setPen(QPen(palette().color(QPalette::Base), 1));
  painter.drawRect(box.adjusted(2, 2, -3, -3));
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
