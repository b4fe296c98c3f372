// The drawing page's commands: the grid's menu, with keys that work on the whole page.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <stdexcept>

#include "DotGrid.h"
#include "Glyph.h"
#include "Guard.h"
#include "Symbol.h"
#include "SymbolOverview.h"

// Builds the grid's menu and carries out its commands on the bound record. Clearing, pasting and
// shifting meet in ReplaceDots, which stores the old state in the code's history before it changes
// the dots; Undo and Redo trade the present state for a stored one and show it through
// ShowRestored. The keys that go to another code end in listSymbolsChoose. The grid must exist
// before a command is added, and the undo and redo actions before UpdateCommands or ResetHistory
// runs.
QAction* TfrmSymbol::AddCommand(const QString& text, const QList<QKeySequence>& keys,
                                std::function<void()> run) {
  // The actions live on the grid, for its menu; their keys reach them from
  // anywhere on the page, since drawing with the mouse leaves the focus elsewhere.
  auto* action = new QAction(text, imageSymbol);
  action->setShortcuts(keys);
  // A menu names only the first key of an action; after a tab, it shows every one.
  if (keys.size() > 1) {
    QStringList names;
    for (const QKeySequence& key : keys) names << key.toString(QKeySequence::NativeText);
    action->setText(text + '\t' + names.join(", "));
  }
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this, Guarded([run = std::move(run)] { run(); }));
  imageSymbol->addAction(action);
  return action;
}

void TfrmSymbol::AddSeparator() {
  auto* action = new QAction(imageSymbol);
  action->setSeparator(true);
  imageSymbol->addAction(action);
}

void TfrmSymbol::CreateDrawingCommands() {
  // Makes a command for one direction, where a positive dy moves the drawing up. It looks at
  // CurrSymbol only when triggered, so one action serves whichever record is bound then; when
  // ShiftGlyph gives no result, the drawing and its history stay as they are.
  auto shift = [this](int dx, int dy) {
    return [this, dx, dy] {
      if (CurrSymbol == nullptr) return;
      if (const auto shifted = ShiftGlyph(CurrSymbol->Dots, dx, dy)) ReplaceDots(*shifted);
    };
  };
  actUndo = AddCommand(tr("Отменить"), {Qt::CTRL | Qt::Key_Z}, [this] { Undo(); });
  actRedo = AddCommand(tr("Повторить"), {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y},
                       [this] { Redo(); });
  AddSeparator();
  AddCommand(tr("Копировать символ"), {Qt::CTRL | Qt::Key_C}, [this] { CopySymbol(); });
  // Undo, redo and copy stay out of this list, so they are not switched off with the commands that
  // change dots. Braced items are evaluated left to right, which puts paste above clear in the
  // menu.
  DrawingCommands = {
      AddCommand(tr("Вставить символ"), {Qt::CTRL | Qt::Key_V}, [this] { PasteSymbol(); }),
      AddCommand(tr("Очистить символ"), {Qt::Key_Delete}, [this] { ReplaceDots(TDots{}); })};
  AddSeparator();
  DrawingCommands.push_back(
      AddCommand(tr("Сдвинуть влево"), {Qt::CTRL | Qt::Key_Left}, shift(-1, 0)));
  DrawingCommands.push_back(
      AddCommand(tr("Сдвинуть вправо"), {Qt::CTRL | Qt::Key_Right}, shift(1, 0)));
  DrawingCommands.push_back(AddCommand(tr("Сдвинуть вверх"), {Qt::CTRL | Qt::Key_Up}, shift(0, 1)));
  DrawingCommands.push_back(
      AddCommand(tr("Сдвинуть вниз"), {Qt::CTRL | Qt::Key_Down}, shift(0, -1)));
  AddSeparator();
  // Qt flips a checkable action before it emits triggered, so isChecked() already gives the new
  // choice.
  actLeftToPrinter = AddCommand(tr("Оставить символ принтера"), {},
                                [this] { cbLeftToPrinterClick(actLeftToPrinter->isChecked()); });
  actLeftToPrinter->setCheckable(true);
}

void TfrmSymbol::CreateGoToCommands() {
  AddSeparator();
  AddCommand(tr("Предыдущий символ"), {Qt::Key_PageUp}, [this] { Step(-1); });
  AddCommand(tr("Следующий символ"), {Qt::Key_PageDown}, [this] { Step(1); });
  AddCommand(tr("Первый символ"), {Qt::CTRL | Qt::Key_Home},
             [this] { listSymbolsChoose(listSymbols->FirstCode()); });
  AddCommand(tr("Последний символ"), {Qt::CTRL | Qt::Key_End},
             [this] { listSymbolsChoose(listSymbols->LastCode()); });
  AddCommand(tr("Перейти к коду…"), {Qt::CTRL | Qt::Key_G}, [this] { AskCode(); });
  AddSeparator();
  AddCommand(tr("Сохранить шрифт"), {Qt::CTRL | Qt::Key_S}, [this] { emit SaveClicked(); });
}

// The actions are refreshed as well, or undo and redo would stay enabled with no history behind
// them.
void TfrmSymbol::ResetHistory() {
  Histories.clear();
  UpdateCommands();
}

// Needs a bound record. The first change to a code creates its history here, and each new step
// drops what could be redone.
void TfrmSymbol::Remember(const TSymbolState& state) {
  Histories[CurrSymbol->Code].Remember(state);
}

// A whole-character change: one undo step, the grid shows it all anew.
void TfrmSymbol::ReplaceDots(const TDots& dots) {
  // Equal dots end here too: clearing a blank character adds no empty undo step and keeps what
  // could be redone.
  if (CurrSymbol == nullptr || CurrSymbol->LeftToPrinter || CurrSymbol->Dots == dots) return;
  Remember(StateOf(*CurrSymbol));
  CurrSymbol->Dots = dots;
  imageSymbol->SetDots(dots);
  Changed();
}

// With A and B stored and C on the grid, Undo shows B, leaves A to undo and keeps C for Redo.
void TfrmSymbol::Undo() {
  if (CurrSymbol == nullptr) return;
  if (const auto state = Histories[CurrSymbol->Code].Undo(StateOf(*CurrSymbol))) {
    ShowRestored(*state);
  }
}

void TfrmSymbol::Redo() {
  if (CurrSymbol == nullptr) return;
  if (const auto state = Histories[CurrSymbol->Code].Redo(StateOf(*CurrSymbol))) {
    ShowRestored(*state);
  }
}

// Does not call Remember: the history has already moved its states, and a new step would wipe the
// redo stack. The printer mark is restored with the dots, since a snapshot holds both.
void TfrmSymbol::ShowRestored(const TSymbolState& state) {
  CurrSymbol->Dots = state.Dots;
  CurrSymbol->LeftToPrinter = state.LeftToPrinter;
  imageSymbol->SetDots(state.Dots);
  ShowLeftToPrinter();
  Changed();
}

void TfrmSymbol::UpdateCommands() {
  // Looked up with find, as indexing the map would add an empty history for every character merely
  // visited.
  const TUndoHistory* history = nullptr;
  if (CurrSymbol != nullptr) {
    const auto found = Histories.find(CurrSymbol->Code);
    if (found != Histories.end()) history = &found->second;
  }
  actUndo->setEnabled(history != nullptr && history->CanUndo());
  actRedo->setEnabled(history != nullptr && history->CanRedo());
}

void TfrmSymbol::CopySymbol() {
  if (CurrSymbol == nullptr) return;
  QGuiApplication::clipboard()->setText(QString::fromStdString(FormatGlyph(CurrSymbol->Dots)));
}

void TfrmSymbol::PasteSymbol() {
  if (CurrSymbol == nullptr) return;
  // A huge clipboard is cut just past what a character can be, so that it is
  // refused at once.
  const QString text = QGuiApplication::clipboard()->text();
  // One unit over the limit is kept so that a longer text still shows as too long. Parsing comes
  // before ReplaceDots, so a text that raises an error leaves the drawing and its history
  // untouched.
  ReplaceDots(ParseGlyph(QStringView(text).left(MaxGlyphText + 1).toUtf8().toStdString()));
}

// Stops at the ends without wrapping: in the range 128–255, a step forward from 255 gives 256 and
// is ignored.
void TfrmSymbol::Step(int by) {
  if (CurrSymbol == nullptr) return;
  const int code = CurrSymbol->Code + by;
  if (code >= listSymbols->FirstCode() && code <= listSymbols->LastCode()) listSymbolsChoose(code);
}

void TfrmSymbol::AskCode() {
  if (CurrSymbol == nullptr) return;
  const int first = listSymbols->FirstCode();
  const int last = listSymbols->LastCode();
  bool ok = false;
  const QString text = QInputDialog::getText(this, tr("К символу"),
                                             tr("Код (%1–%2) или сам символ:").arg(first).arg(last),
                                             QLineEdit::Normal, QString(), &ok)
                           .trimmed();
  if (!ok || text.isEmpty()) return;
  bool number = false;
  // A number is taken as a code first, so "7" means code 7 and not the digit; the digit's
  // character is reached by its own code.
  int code = text.toInt(&number);
  if (!number) code = CodePage.CodeOfText(text.toStdString());
  if (code < 0) {
    throw std::runtime_error(
        tr("«%1» не код и не символ %2.")
            .arg(text, QString::fromUtf8(CodePage.Name().data(), CodePage.Name().size()))
            .toStdString());
  }
  // Catches typed numbers and also characters that the code page has but the range leaves out.
  if (code < first || code > last) {
    throw std::runtime_error(
        tr("Кода %1 нет в диапазоне %2–%3.").arg(code).arg(first).arg(last).toStdString());
  }
  listSymbolsChoose(code);
}
