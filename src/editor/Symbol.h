#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CodePage.h"
#include "SymbolList.h"
#include "UndoHistory.h"

class QAction;
class QCheckBox;
class QLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class TDotGrid;
class TPathLabel;
class TPrintedStrip;
class TSymbolOverview;

// The drawing page: one character's dot grid, drawn with the mouse or the
// keyboard, with undo, copy and paste, clearing and shifting of the drawing,
// and the way to any other code of the range. It changes the bound record
// in place; where to go next it leaves to the window, through its signals.
class TfrmSymbol : public QWidget {
  Q_OBJECT

 public:
  // page: what the codes stand for, in the caption, the overview and Ctrl+G.
  explicit TfrmSymbol(const TCodePage& page, QWidget* parent = nullptr);

  // The caption of the bound code, lines separated by CR LF.
  void SetCodeCaption(const std::string& caption);
  // Binds the record that the grid and the commands change, and shows it.
  void SetCurrSymbol(TESymbol& symbol);
  // Lets go of the bound record, whose list may then change or free it.
  void ClearCurrSymbol();
  // The characters printed before and after the bound one, as they are now;
  // shown until the next call.
  void SetNeighbours(std::vector<TESymbol> before, std::vector<TESymbol> after);
  // The pass's range, for the overview and the keys that go to a code.
  void SetRange(int first, const std::vector<TSymbolState>& characters);
  // Forgets every character's undo history: a new pass starts.
  void ResetHistory();
  // What the page says of the whole font's codes left to the printer, asked
  // anew with every change; empty for nothing.
  void SetPrinterNotice(std::function<std::string()> notice);
  // One line on why no recovery copy is kept; empty hides it.
  void ShowRecoveryNote(const QString& note);
  // The file the font is saved to, as the user should find it.
  void ShowFontFile(const QString& path);
  // Says in the status line, for a few seconds, that the font was saved there.
  void ShowSaved(const QString& path);
  // Each code starts on the grid, so that Space and the arrows draw at once.
  void FocusFirst();

 signals:
  void NextClicked();
  void BackClicked();
  void ExitClicked();
  // Ctrl+S.
  void SaveClicked();
  // A click in the overview, PgUp/PgDn, Ctrl+Home/End or Ctrl+G.
  void CodeChosen(int code);
  // The bound record changed: its dots, or whether it is left to the printer.
  void SymbolChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateCaption(QVBoxLayout& column);
  void CreateGrid(QVBoxLayout& column);
  void CreateNotes(QVBoxLayout& page);
  QLayout* CreateButtons();
  void CreateDrawingCommands();
  void CreateGoToCommands();
  QAction* AddCommand(const QString& text, const QList<QKeySequence>& keys,
                      std::function<void()> run);
  void AddSeparator();

  void imageSymbolChange(const TDots& before);
  void cbLeftToPrinterClick(bool checked);
  void listSymbolsChoose(int code);

  void Undo();
  void Redo();
  void ShowRestored(const TSymbolState& state);
  void CopySymbol();
  void PasteSymbol();
  void ReplaceDots(const TDots& dots);
  void Remember(const TSymbolState& state);
  void Changed();
  void Step(int by);
  void AskCode();

  void ShowSymbol();
  void ShowAdjacentDots();
  void ShowPrinted();
  void ShowLeftToPrinter();
  void UpdateCommands();

  QLabel* lCode;
  QLabel* lLeftToPrinter;
  TDotGrid* imageSymbol;
  QCheckBox* cbLeftToPrinter;
  TPrintedStrip* imagePrinted;
  TSymbolOverview* listSymbols;
  QScrollArea* scrollAdjacent;
  QLabel* lAdjacent;
  QLabel* lRecovery;
  TPathLabel* lFontFile;
  TPathLabel* lStatus;
  QTimer* StatusTimer;
  QPushButton* bOk;

  const TCodePage& CodePage;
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
