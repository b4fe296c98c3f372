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
#include "UndoHistory.h"

class QAction;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

// Clipboard text that is not a drawn character, refused by paste.
class EPasteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The drawing page: one character's dot grid, drawn with the mouse or the
// keyboard, with undo, copy and paste, clearing and shifting of the drawing.
class TfrmSymbol : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSymbol(THandlerGuard guard = {}, QWidget* parent = nullptr);

  // Binds the record that mouse releases and commands change in place and paints it.
  void SetCurrSymbol(TESymbol& symbol);
  // Forgets every character's undo history: a new pass starts.
  void ResetHistory();
  // One line on why no recovery copy is kept; empty hides it.
  void ShowRecoveryNote(const QString& note);

  QLabel* Label1;
  QFrame* Bevel1;
  QLabel* lCode;
  QLabel* lAdjacent;
  QScrollArea* scrollAdjacent;
  QLabel* lRecovery;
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
  bool ToggleDot(int col, int row);

  QColor WindowColor() const;

  void CreateKeyboardCommands();
  void Undo();
  void Redo();
  void ShowRestored(const TDots& dots);
  void CopySymbol();
  void PasteSymbol();
  void ReplaceDots(const TDots& dots);
  void RememberDots();
  void Changed();
  void UpdateCommands();

  THandlerGuard Guard;
  TESymbol* CurrSymbol = nullptr;
  // Each character keeps its own for the pass.
  std::map<int, TUndoHistory> Histories;
  QAction* actUndo = nullptr;
  QAction* actRedo = nullptr;
};
