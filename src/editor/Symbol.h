#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DotGrid.h"
#include "ModalResult.h"
#include "PrintedStrip.h"
#include "SymbolList.h"
#include "UndoHistory.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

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
  // The characters printed before and after the bound one, nearest last and
  // first, as they are now; shown until the next call.
  void SetNeighbours(std::vector<TESymbol> before, std::vector<TESymbol> after);
  // Forgets every character's undo history: a new pass starts.
  void ResetHistory();
  // What the page says of the whole font's codes left to the printer, asked
  // anew with every change; empty for nothing.
  void SetPrinterNotice(std::function<std::string()> notice);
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
  QLabel* Label2;
  TPrintedStrip* imagePrinted;
  QPushButton* bOk;
  QPushButton* bExit;
  QPushButton* Button1;
  QCheckBox* cbLeftToPrinter;
  QLabel* lLeftToPrinter;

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
  void ShowPrinted();
  void DrawDots();
  void DrawGrid();
  void PaintDot(int col, int row, const QColor& color);
  bool ToggleDot(int col, int row);

  QColor WindowColor() const;

  void CreateKeyboardCommands();
  void Undo();
  void Redo();
  void ShowRestored(const TSymbolState& state);
  void CopySymbol();
  void PasteSymbol();
  void ReplaceDots(const TDots& dots);
  void RememberDots();
  void Changed();
  void UpdateCommands();

  void CreateLeftToPrinter(QVBoxLayout& caption, QVBoxLayout& grid);
  void cbLeftToPrinterClick(bool checked);
  void ShowLeftToPrinter();
  QColor DotColor() const;

  THandlerGuard Guard;
  TESymbol* CurrSymbol = nullptr;
  std::vector<TESymbol> Before, After;
  // Each character keeps its own for the pass.
  std::map<int, TUndoHistory> Histories;
  QAction* actUndo = nullptr;
  QAction* actRedo = nullptr;
  QAction* actLeftToPrinter = nullptr;
  // The commands that change dots, off while the printer keeps the character.
  std::vector<QAction*> DrawingCommands;
  std::function<std::string()> PrinterNotice;
};
