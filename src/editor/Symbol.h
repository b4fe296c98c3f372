#pragma once

#include <QDialog>
#include <optional>
#include <utility>

#include "Image.h"
#include "Pages.h"
#include "SymbolList.h"

class QFrame;
class QLabel;
class QPushButton;

// The drawing page: one character's dot grid, drawn with the mouse.
class TfrmSymbol : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSymbol(THandlerGuard guard = {}, QWidget* parent = nullptr);

  // Binds the record that mouse releases change in place and paints it.
  void SetCurrSymbol(TESymbol& symbol);

  QLabel* Label1;
  QFrame* Bevel1;
  QLabel* lCode;
  QFrame* Panel1;
  TImage* imageSymbol;
  QPushButton* bOk;
  QPushButton* bExit;
  QPushButton* Button1;

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void imageSymbolMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void DrawDots();
  void DrawGrid();
  void PaintDot(int col, int row, const QColor& color);
  static std::optional<std::pair<int, int>> PointToCell(int x, int y);
  bool ToggleDot(int col, int row);

  QColor WindowColor() const;

  THandlerGuard Guard;
  TESymbol* CurrSymbol = nullptr;
};
