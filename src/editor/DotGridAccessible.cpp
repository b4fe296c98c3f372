/*
 * Presents the dot grid to screen readers and similar tools as a table of checkable cells. Once
 * the factory is installed, Qt calls it when a grid's interface is first asked for; the table it
 * returns makes a cell object the first time that cell is requested and keeps its id for later
 * requests. Cells hold no copy of the dots: they read state from the grid at each query and pass a
 * toggle back to it. Dots count from 1 with rows going up, table indices from 0 with rows going
 * down, so calls between the two sides convert.
 */
#include "DotGridAccessible.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <array>

#include "DotGrid.h"

namespace {

constexpr int Cols = Esc9Pin.Columns;
constexpr int Rows = Esc9Pin.Rows;

// Table cells count rows from the top, dots from the bottom.
int DotRow(int tableRow) { return Rows - tableRow; }
// The same subtraction undoes itself: with 8 rows, dot row 8 is table row 0, and table row 0 is
// dot row 8.
int TableRow(int dotRow) { return Rows - dotRow; }

// One dot as a table cell; assistive technology toggles it as Space does.
class TDotCellAccessible : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface {
 public:
  TDotCellAccessible(TDotGrid* grid, int col, int row) : Grid(grid), Col(col), Row(row) {}

  // A client may still hold a cell after the grid is destroyed; the QPointer is null by then, and
  // the cell reports itself invalid instead of reaching a dead widget.
  bool isValid() const override { return !Grid.isNull(); }
  // A cell has no QObject behind it, so Qt cannot find it by object: the table registers it by
  // hand and looks it up by id.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return Grid ? Grid->window()->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    // Qt caches one interface per object, so this yields the very table that made the cell;
    // indexOfChild compares pointers and relies on that.
    return QAccessible::queryAccessibleInterface(Grid);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return {};
    return QCoreApplication::translate("TDotGrid", "Столбец %1, строка %2").arg(Col).arg(Row);
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!Grid) return {};
    // DotBox is in the grid's own coordinates; mapping the corner is enough, as a picture pixel is
    // a logical pixel.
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
    // The widget holds the real keyboard focus; a cell counts as focused while the grid has it and
    // the cursor stands on this dot.
    s.focused = Grid->hasFocus() && Grid->CursorCol() == Col && Grid->CursorRow() == Row;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    // With several base classes each interface lies at its own address within the object, so the
    // cast must come before the conversion to void*; a plain `this` would point callers at the
    // wrong base.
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
    // The name is checked first, so an unknown action changes nothing.
    if (name == toggleAction() && Grid) Grid->ToggleDot(Col, Row);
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
    // An id of 0 marks a cell nobody asked for. The others were handed to Qt at registration, so
    // they are deleted through Qt, which also drops them from its cache.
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
    // Children run row by row from the top left: with 11 columns, index 25 is table row 2, column
    // 3, which is dot column 4, dot row 6.
    return cellAt(index / Cols, index % Cols);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // A cell of another grid, or one whose grid is gone, has a different parent or none, and gets
    // -1. For an own cell the result is the inverse of child().
    if (child == nullptr || child->parent() != this) return -1;
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    return cell != nullptr ? cell->rowIndex() * Cols + cell->columnIndex() : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = Grid()->mapFromGlobal(QPoint(x, y));
    if (!Grid()->rect().contains(at)) return nullptr;
    // As the mouse picks a dot; the bottom pixel row counts as row 1.
    const auto cell = TDotGrid::PointToCell(at.x(), std::min(at.y(), TDotGrid::PictureHeight - 2));
    // PointToCell gives the dot's column and row, both from 1, so both are converted. The clamp
    // above turns y 160 of a picture 161 pixels high into 159, which lies in the lowest band.
    return cell ? cellAt(TableRow(cell->second), cell->first - 1) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    if (!Grid()->hasFocus()) return nullptr;
    return cellAt(TableRow(Grid()->CursorRow()), Grid()->CursorCol() - 1);
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  // Out-of-range positions give nullptr here, which DotCellInterface relies on, since it passes
  // its arguments on unchecked. The cell array is mutable so that this const lookup can fill it.
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= Rows || column < 0 || column >= Cols) return nullptr;
    QAccessible::Id& id = Cells[row * Cols + column];
    if (id == 0) {
      // Registering gives Qt ownership and a nonzero id; the reference stores it in the array, so
      // the next request finds the same object.
      id = QAccessible::registerAccessibleInterface(
          new TDotCellAccessible(Grid(), column + 1, DotRow(row)));
    }
    return QAccessible::accessibleInterface(id);
  }
  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QString columnDescription(int column) const override {
    return QCoreApplication::translate("TDotGrid", "Столбец %1").arg(column + 1);
  }
  QString rowDescription(int row) const override {
    // The spoken number is the dot row, matching the cell names: table row 0 is announced as row
    // 8.
    return QCoreApplication::translate("TDotGrid", "Строка %1").arg(DotRow(row));
  }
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
  // The table's size is fixed and cells read the grid live, so there is nothing to update.
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  // The cast holds because the constructor accepts nothing but a TDotGrid.
  TDotGrid* Grid() const { return static_cast<TDotGrid*>(widget()); }

  mutable std::array<QAccessible::Id, Rows * Cols> Cells{};
};

}  // namespace

namespace {

QAccessibleInterface* DotGridAccessibleFactory(const QString& className, QObject* object) {
  // Qt offers objects of other classes here too; nullptr leaves them to the other factories.
  if (className == TDotGrid::staticMetaObject.className()) {
    if (auto* grid = qobject_cast<TDotGrid*>(object)) return new TDotGridAccessible(grid);
  }
  return nullptr;
}

}  // namespace

void InstallDotGridAccessibility() {
  // The static's initialiser runs once however often this is called, so the factory is not
  // installed twice.
  static const bool installed = [] {
    QAccessible::installFactory(DotGridAccessibleFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

QAccessibleInterface* DotCellInterface(TDotGrid* grid, int col, int row) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
  QAccessibleTableInterface* table = iface != nullptr ? iface->tableInterface() : nullptr;
  // Dot (1, 8) becomes cellAt(0, 0); column 0 becomes -1 and yields nullptr.
  return table != nullptr ? table->cellAt(TableRow(row), col - 1) : nullptr;
}
