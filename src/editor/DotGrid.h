#pragma once

#include <optional>
#include <utility>

#include "Glyph.h"
#include "Image.h"

// The drawing page's picture seen as 11 x 8 dots. Besides the mouse it offers
// a keyboard cursor, drawn over the picture while the grid has the focus and
// never into it, and a table of dots for assistive technology. What a dot
// change paints is the page's business; the grid only reports the request.
class TDotGrid : public TImage {
  Q_OBJECT

 public:
  explicit TDotGrid(QWidget* parent = nullptr);

  // The record whose dots the grid reports; nullptr for none.
  void SetSymbol(const TESymbol* symbol);
  // Tells assistive technology which dots changed since the last call or the
  // last SetSymbol.
  void AnnounceChanges();

  bool IsSet(int col, int row) const;
  int CursorCol() const { return CurCol; }
  int CursorRow() const { return CurRow; }
  // The picture's geometry, in picture pixels (x to the right, y down from the
  // top-left corner). Grid cells hold two columns of dots, one on the cell's
  // centre and one on its border, so neighbouring dots overlap by half.
  static constexpr int CellSize = 20;
  static constexpr int ColumnStep = CellSize / 2;
  static constexpr int PictureWidth = (TESymbol::ColCount - 1) * ColumnStep + CellSize + 1;
  static constexpr int PictureHeight = TESymbol::RowCount * CellSize + 1;

  // The box of dot (col, row), which its circle fills.
  static QRect DotBox(int col, int row);
  // The dot (column, row) that a point of the picture picks: the nearest
  // column, the band the point is in. None outside the picture and on its
  // bottom pixel row.
  static std::optional<std::pair<int, int>> PointToCell(int x, int y);

 signals:
  // Space on the cursor's dot, or a toggle asked for by assistive technology.
  void DotActivated(int col, int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void MoveCursor(int col, int row);
  void OpenMenu();
  void AnnounceCursor();

  const TESymbol* Symbol = nullptr;
  TDots Announced{};
  int CurCol = 1;
  int CurRow = TESymbol::RowCount;
};
