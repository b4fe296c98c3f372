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
#include "SymbolOverview.h"
#include "UndoHistory.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// A code asked for with Ctrl+G that is no code of the range.
class ECodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the drawing page asks of whoever runs the pass that shows it.
class TSymbolPageHost {
 public:
  virtual ~TSymbolPageHost() = default;
  // Saves every character of the range now; a failure is shown by the host.
  virtual void SaveAll() = 0;
  // Whether any drawing differs from the saved file.
  virtual bool HasUnsavedChanges() const = 0;
};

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
  void SetHost(TSymbolPageHost* host);
  // The pass's range for the overview and the keys that go to a code.
  void SetRange(int first, const std::vector<TSymbolOverview::TCharacter>& characters);
  // After the page ended with mrGoTo: the code asked for.
  int RequestedCode() const { return Requested; }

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
  TSymbolOverview* listSymbols;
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
  void imageSymbolMouseDown(int x, int y);
  void imageSymbolMouseMove(int x, int y);
  void StrokeThrough(int x, int y);
  void ToggleAndPaint(int col, int row);
  void RepaintDot(int col, int row);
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
  void CreateGoToCommands();
  void GoTo(int code);
  void AskCode();
  void SaveNow();
  void UpdateTitle();
  void ShowInOverview();

  // A press on a dot; once the pointer enters another dot, a stroke that
  // gives every dot it passes the first dot's new state.
  struct TStroke {
    std::pair<int, int> From;
    bool Set = false;
    bool Painting = false;
    QPoint Last;
  };

  void CreateLeftToPrinter(QVBoxLayout& caption, QVBoxLayout& grid);
  void cbLeftToPrinterClick(bool checked);
  void ShowLeftToPrinter();
  QColor DotColor() const;

  THandlerGuard Guard;
  TSymbolPageHost* Host = nullptr;
  std::optional<TStroke> Stroke;
  int Requested = 0;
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
