#pragma once

#include <QDialog>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "DotGrid.h"
#include "ModalResult.h"
#include "SymbolList.h"

class QAction;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

// The drawing page: one character's dot grid, drawn with the mouse or the
// keyboard, with undo, copy and paste, clearing and shifting of the drawing.
class TfrmSymbol : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSymbol(THandlerGuard guard = {}, QWidget* parent = nullptr);

  // Binds the record that mouse releases and commands change in place and paints it.
  void SetCurrSymbol(TESymbol& symbol);
  // Lets go of the bound record, whose list may then change or free it.
  void ClearCurrSymbol();
  // Forgets every character's undo history: a new pass starts.
  void ResetHistory();

  QLabel* Label1;
  QFrame* Bevel1;
  QLabel* lCode;
  QLabel* lAdjacent;
  QScrollArea* scrollAdjacent;
  QFrame* Panel1;
  TDotGrid* imageSymbol;
  QPushButton* bOk;
  QPushButton* bExit;
  QPushButton* Button1;

 public slots:
  void reject() override;

 signals:
  // The bound record's dots changed: a click, a key or a command.
  void SymbolChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void imageSymbolMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void imageSymbolDotActivated(int col, int row);
  void ToggleAndPaint(int col, int row);
  void PaintAll();
  void ShowAdjacentDots();
  void DrawDots();
  void DrawGrid();
  void PaintDot(int col, int row, const QColor& color);
  static std::optional<std::pair<int, int>> PointToCell(int x, int y);
  bool ToggleDot(int col, int row);

  QColor WindowColor() const;

  void CreateKeyboardCommands();
  void Undo();
  void Redo();
  void Restore(std::vector<TDots>& from, std::vector<TDots>& to);
  void CopySymbol();
  void PasteSymbol();
  void ReplaceDots(const TDots& dots);
  void RememberDots();
  void Changed();
  void UpdateCommands();

  // Whole-matrix snapshots; each character keeps its own for the pass.
  struct THistory {
    std::vector<TDots> Undo;
    std::vector<TDots> Redo;
  };

  THandlerGuard Guard;
  TESymbol* CurrSymbol = nullptr;
  std::map<int, THistory> Histories;
  QAction* actUndo = nullptr;
  QAction* actRedo = nullptr;
};
