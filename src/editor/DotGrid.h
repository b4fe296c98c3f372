#pragma once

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
  // The box of dot (col, row) in picture pixels; neighbouring boxes overlap by half.
  static QRect DotBox(int col, int row);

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
