#pragma once

#include <QImage>
#include <QWidget>
#include <optional>
#include <utility>

#include "SymbolList.h"

// The drawing page's picture of one character's dots. It owns the dots
// it shows, turns clicks, drags, Space and assistive technology into dot
// changes, and tells the page once per change, with the dots as they were, so
// that the page can record the change. A keyboard cursor is drawn over the
// picture while the grid has the focus, never into it.
class TDotGrid : public QWidget {
  Q_OBJECT

 public:
  explicit TDotGrid(QWidget* parent = nullptr);

  // The dots shown, as drawn so far.
  const TDots& Dots() const { return Shown; }
  // Shows these dots as they are, without telling the page.
  void SetDots(const TDots& dots);
  // A code left to the printer: the picture greyed, and no input taken.
  void SetLeftToPrinter(bool left);

  // Turns one dot over, as a click on it does.
  void ToggleDot(int col, int row);

  bool IsSet(int col, int row) const { return ::IsSet(Shown, col, row); }
  int CursorCol() const { return CurCol; }
  int CursorRow() const { return CurRow; }

  // The picture's geometry, in picture pixels (x to the right, y down from the
  // top-left corner); on the screen a picture pixel is a logical pixel. Grid
  // cells hold two columns of dots, one on the cell's centre and one on its
  // border, so neighbouring dots overlap by half.
  static constexpr int CellSize = 20;
  static constexpr int ColumnStep = CellSize / 2;
  static constexpr int PictureWidth = (Esc9Pin.Columns - 1) * ColumnStep + CellSize + 1;
  static constexpr int PictureHeight = Esc9Pin.Rows * CellSize + 1;

  // The box of dot (col, row), which its circle fills.
  static QRect DotBox(int col, int row);
  // The dot (column, row) that a point of the picture picks: the nearest
  // column, the band the point is in. None outside the picture and on its
  // bottom pixel row.
  static std::optional<std::pair<int, int>> PointToCell(int x, int y);

 signals:
  // The dots changed by a click, a drag (once, when it ends), Space or
  // assistive technology; `before` holds them as they were.
  void DotsChanged(const TDots& before);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // A press on a dot; once the pointer enters another dot, a stroke that
  // gives every dot it passes the first dot's new state.
  struct TStroke {
    std::pair<int, int> From;
    bool Set = false;
    bool Painting = false;
    QPoint Last;
    TDots Before{};
  };

  void SetDot(int col, int row, bool set);
  void StrokeThrough(QPoint to);
  // Paints the picture anew within `area`, from the dots.
  void Draw(const QRect& area);
  QColor DotColor() const;
  void Changed(const TDots& before);
  void AnnounceChanges();
  void MoveCursor(int col, int row);
  void OpenMenu();
  void AnnounceCursor();

  TDots Shown{};
  bool LeftToPrinter = false;
  QImage Bitmap;
  std::optional<TStroke> Stroke;
  TDots Announced{};
  int CurCol = 1;
  int CurRow = Esc9Pin.Rows;
};
