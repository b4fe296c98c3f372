#include "Symbol.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <algorithm>

#include "AdjacentDots.h"
#include "Cp866.h"

namespace {

const QColor clRed(255, 0, 0);
// The dots and grid of a character the printer keeps: they will not print.
const QColor clGray(160, 160, 160);

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

TfrmSymbol::TfrmSymbol(THandlerGuard guard, QWidget* parent)
    : QDialog(parent), Guard(std::move(guard)) {
  setObjectName("frmSymbol");
  // "*" while drawings are unsaved.
  setWindowTitle(tr("Прорисовка символа") + "[*]");

  Label1 = new QLabel(tr("Нарисуйте по точкам очередной символ и нажмите кнопку <Далее>:"), this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);

  lCode = new QLabel(this);
  lCode->setObjectName("lCode");
  lCode->setWordWrap(true);
  lCode->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont bold = lCode->font();
  bold.setBold(true);
  lCode->setFont(bold);
  // Wide enough for every caption's lines and words, so that the page keeps its
  // size from one character to the next; a long name wraps between its words.
  const QFontMetrics metrics(bold);
  int captionWidth = 0;
  for (const QString& line : {tr("Символ: W "), tr("Код: 255 "), QString("(CP866)")}) {
    captionWidth = std::max(captionWidth, metrics.horizontalAdvance(line));
  }
  for (int code = 32; code <= 255; ++code) {
    for (const QString& word : QString::fromStdString(Cp866Name(code)).split(' ')) {
      captionWidth = std::max(captionWidth, metrics.horizontalAdvance(word + ' '));
    }
  }
  lCode->setFixedWidth(captionWidth);

  // What the printer will not print of this character. Room for a few lines is
  // kept, and more scroll, so that the page never changes size under the mouse.
  lAdjacent = new QLabel;
  lAdjacent->setObjectName("lAdjacent");
  lAdjacent->setWordWrap(true);
  lAdjacent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lAdjacent->setTextFormat(Qt::PlainText);
  scrollAdjacent = new QScrollArea(this);
  scrollAdjacent->setObjectName("scrollAdjacent");
  scrollAdjacent->setFrameShape(QFrame::NoFrame);
  scrollAdjacent->setFocusPolicy(Qt::NoFocus);
  scrollAdjacent->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollAdjacent->setWidgetResizable(true);
  scrollAdjacent->setWidget(lAdjacent);
  scrollAdjacent->viewport()->setBackgroundRole(QPalette::Window);
  scrollAdjacent->setFixedHeight(4 * lAdjacent->fontMetrics().lineSpacing());

  lRecovery = new QLabel(this);
  lRecovery->setObjectName("lRecovery");
  lRecovery->setWordWrap(true);
  lRecovery->setTextFormat(Qt::PlainText);
  lRecovery->hide();

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Raised);

  imageSymbol = new TDotGrid(Panel1);
  imageSymbol->setObjectName("imageSymbol");
  auto* panel = new QVBoxLayout(Panel1);
  panel->setContentsMargins(24, 24, 24, 24);
  panel->addWidget(imageSymbol);

  // Under the grid, the character at the paper's proportions between its neighbours.
  imagePrinted = new TPrintedStrip(this);
  Label2 = new QLabel(tr("Как напечатает принтер:"), this);
  Label2->setObjectName("Label2");
  Label2->setBuddy(imagePrinted);

  bOk = MakeButton(this, "bOk", tr("Далее >>"));
  bExit = MakeButton(this, "bExit", tr("Выход"));
  Button1 = MakeButton(this, "Button1", tr("<< Назад"));
  bOk->setDefault(true);
  setTabOrder(bOk, bExit);
  setTabOrder(bExit, Button1);

  auto* caption = new QVBoxLayout;
  caption->addWidget(lCode);
  caption->addStretch();
  auto* grid = new QVBoxLayout;
  grid->addWidget(Panel1, 0, Qt::AlignLeft);
  auto* middle = new QHBoxLayout;
  middle->addLayout(caption);
  middle->addSpacing(middle->spacing());
  grid->addWidget(Label2);
  grid->addWidget(imagePrinted);
  middle->addLayout(grid);
  listSymbols = new TSymbolOverview(this);
  listSymbols->setObjectName("listSymbols");
  middle->addWidget(listSymbols, 0, Qt::AlignTop);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(bExit);
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(bOk);

  auto* page = new QVBoxLayout(this);
  page->setSizeConstraint(QLayout::SetFixedSize);
  page->addWidget(Label1);
  page->addWidget(Bevel1);
  page->addLayout(middle);
  page->addWidget(scrollAdjacent);
  page->addWidget(lRecovery);
  page->addSpacing(page->spacing());
  page->addLayout(buttons);

  connect(bOk, &QPushButton::clicked, this, [this] { done(mrYes); });
  connect(bExit, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(Button1, &QPushButton::clicked, this, [this] { done(mrNo); });
  connect(this, &TfrmSymbol::SymbolChanged, this, &TfrmSymbol::ShowAdjacentDots);
  connect(this, &TfrmSymbol::SymbolChanged, this, &TfrmSymbol::ShowPrinted);
  connect(this, &TfrmSymbol::SymbolChanged, this, &TfrmSymbol::ShowInOverview);
  connect(imageSymbol, &TImage::MouseUp, this,
          [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
            RunHandler(Guard, [&] { imageSymbolMouseUp(button, shift, x, y); });
          });
  CreateKeyboardCommands();
  CreateLeftToPrinter(*caption, *grid);
  CreateGoToCommands();
}

// Esc and the close box both end the page as Exit does.
void TfrmSymbol::reject() { done(mrCancel); }

void TfrmSymbol::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each character starts on the grid, so that Space and the arrows draw at
  // once; Enter still reaches Next. A late window activation must not move it.
  imageSymbol->setFocus(Qt::OtherFocusReason);
  UpdateTitle();
}

QColor TfrmSymbol::WindowColor() const { return palette().color(QPalette::Base); }

void TfrmSymbol::SetCurrSymbol(TESymbol& symbol) {
  CurrSymbol = &symbol;
  imageSymbol->SetSymbol(&symbol);
  PaintAll();
  UpdateCommands();
  ShowLeftToPrinter();
  ShowAdjacentDots();
  ShowPrinted();
  Stroke.reset();
  listSymbols->SetCurrentCode(symbol.Code);
  UpdateTitle();
}

void TfrmSymbol::ClearCurrSymbol() {
  CurrSymbol = nullptr;
  imageSymbol->SetSymbol(nullptr);
  PaintAll();
  UpdateCommands();
  ShowAdjacentDots();
  ShowPrinted();
}

void TfrmSymbol::SetNeighbours(std::vector<TESymbol> before, std::vector<TESymbol> after) {
  Before = std::move(before);
  After = std::move(after);
  if (CurrSymbol) ShowPrinted();
}

void TfrmSymbol::ShowPrinted() {
  if (CurrSymbol == nullptr) return imagePrinted->SetCharacters({}, 0);
  std::vector<TESymbol> characters = Before;
  characters.push_back(*CurrSymbol);
  characters.insert(characters.end(), After.begin(), After.end());
  imagePrinted->SetCharacters(characters, static_cast<int>(Before.size()));
}

void TfrmSymbol::ShowRecoveryNote(const QString& note) {
  lRecovery->setText(note);
  lRecovery->setVisible(!note.isEmpty());
}

void TfrmSymbol::ShowAdjacentDots() {
  // The printer's own character has no dots of ours to warn about.
  std::string text = CurrSymbol == nullptr || CurrSymbol->LeftToPrinter
                         ? std::string()
                         : AdjacentDotsText(*CurrSymbol);
  if (const std::string notice = PrinterNotice ? PrinterNotice() : ""; !notice.empty()) {
    text = text.empty() ? notice : notice + "\n" + text;
  }
  lAdjacent->setText(QString::fromStdString(text));
}

void TfrmSymbol::PaintAll() {
  TCanvas& canvas = imageSymbol->Canvas();
  // The clearing outline keeps the last pen colour, which must not show red on a greyed grid.
  if (CurrSymbol != nullptr && CurrSymbol->LeftToPrinter) canvas.PenColor = DotColor();
  canvas.BrushColor = WindowColor();
  canvas.Rectangle(0, 0, TDotGrid::PictureWidth, TDotGrid::PictureHeight);
  DrawDots();
  DrawGrid();
  imageSymbol->update();
}

void TfrmSymbol::DrawDots() {
  if (CurrSymbol == nullptr) return;
  for (int c = 1; c <= TESymbol::ColCount; ++c) {
    for (int r = 1; r <= TESymbol::RowCount; ++r) {
      if (IsSet(CurrSymbol->Dots, c, r)) PaintDot(c, r, DotColor());
    }
  }
}

void TfrmSymbol::DrawGrid() {
  TCanvas& canvas = imageSymbol->Canvas();
  canvas.PenColor = DotColor();
  canvas.BrushColor = WindowColor();
  const int right = TDotGrid::PictureWidth - 1;
  const int bottom = TDotGrid::PictureHeight - 1;
  for (int x = 0; x <= right; x += TDotGrid::CellSize) {
    canvas.MoveTo(x, 0);
    canvas.LineTo(x, bottom);
  }
  for (int y = 0; y <= bottom; y += TDotGrid::CellSize) {
    canvas.MoveTo(0, y);
    canvas.LineTo(right, y);
  }
}

void TfrmSymbol::PaintDot(int col, int row, const QColor& color) {
  TCanvas& canvas = imageSymbol->Canvas();
  canvas.PenColor = color;
  canvas.BrushColor = color;
  const QRect box = TDotGrid::DotBox(col, row);
  canvas.Ellipse(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
}

bool TfrmSymbol::ToggleDot(int col, int row) {
  std::uint8_t& cell = CurrSymbol->Dots[col - 1][row - 1];
  cell = cell == 1 ? 0 : 1;
  return cell == 1;
}

void TfrmSymbol::imageSymbolMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
  const bool stroked = Stroke && Stroke->Painting;
  if (stroked) StrokeThrough(x, y);
  Stroke.reset();
  if (CurrSymbol == nullptr || CurrSymbol->LeftToPrinter || stroked) return;
  const auto cell = TDotGrid::PointToCell(x, y);
  if (!cell) return;
  ToggleAndPaint(cell->first, cell->second);
}

// Space on the grid's cursor: exactly what a click on that dot does.
void TfrmSymbol::imageSymbolDotActivated(int col, int row) {
  if (CurrSymbol == nullptr || CurrSymbol->LeftToPrinter) return;
  ToggleAndPaint(col, row);
}

void TfrmSymbol::imageSymbolMouseDown(int x, int y) {
  Stroke.reset();
  if (CurrSymbol == nullptr || CurrSymbol->LeftToPrinter) return;
  if (const auto cell = TDotGrid::PointToCell(x, y)) {
    Stroke = TStroke{*cell, !IsSet(CurrSymbol->Dots, cell->first, cell->second), false, {x, y}};
  }
}

void TfrmSymbol::imageSymbolMouseMove(int x, int y) {
  if (!Stroke || CurrSymbol == nullptr) return;
  StrokeThrough(x, y);
}

// Every dot on the way from the last point to (x, y): a quick drag skips dots
// between two move events.
void TfrmSymbol::StrokeThrough(int x, int y) {
  const QPoint to(x, y);
  const QPoint from = Stroke->Last;
  Stroke->Last = to;
  const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
  for (int i = 1; i <= steps; ++i) {
    const QPoint at = from + (to - from) * i / steps;
    const auto cell = TDotGrid::PointToCell(at.x(), at.y());
    if (!cell || (!Stroke->Painting && *cell == Stroke->From)) continue;
    if (!Stroke->Painting) {
      // One undo step for the whole stroke, the first dot included.
      Stroke->Painting = true;
      RememberDots();
      for (const auto& [c, r] : {Stroke->From, *cell}) {
        CurrSymbol->Dots[c - 1][r - 1] = Stroke->Set ? 1 : 0;
        RepaintDot(c, r);
      }
      Changed();
      continue;
    }
    const auto [c, r] = *cell;
    if (IsSet(CurrSymbol->Dots, c, r) == Stroke->Set) continue;
    CurrSymbol->Dots[c - 1][r - 1] = Stroke->Set ? 1 : 0;
    RepaintDot(c, r);
    Changed();
  }
}

void TfrmSymbol::ToggleAndPaint(int c, int r) {
  RememberDots();
  ToggleDot(c, r);
  RepaintDot(c, r);
  Changed();
}

// Paints one dot as it is now, with what its change covers of the neighbours.
void TfrmSymbol::RepaintDot(int c, int r) {
  PaintDot(c, r, IsSet(CurrSymbol->Dots, c, r) ? clRed : WindowColor());
  // Neighbouring columns overlap this circle by half: put them back whole.
  for (int n : {c - 1, c + 1}) {
    if (n >= 1 && n <= TESymbol::ColCount && IsSet(CurrSymbol->Dots, n, r)) {
      PaintDot(n, r, clRed);
    }
  }
  DrawGrid();
  const QRect withNeighbours =
      TDotGrid::DotBox(c, r).adjusted(-TDotGrid::ColumnStep, 0, TDotGrid::ColumnStep, 0);
  imageSymbol->update(withNeighbours.intersected(imageSymbol->rect()));
}

void TfrmSymbol::CreateKeyboardCommands() {
  setTabOrder(imageSymbol, bOk);
  connect(imageSymbol, &TDotGrid::DotActivated, this, [this](int col, int row) {
    RunHandler(Guard, [&] { imageSymbolDotActivated(col, row); });
  });

  // The commands live in the grid's menu; their keys work on the whole page,
  // since drawing with the mouse leaves the focus on the buttons.
  auto add = [this](const QString& text, QList<QKeySequence> keys, std::function<void()> run) {
    auto* action = new QAction(text, imageSymbol);
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, [this, run] { RunHandler(Guard, run); });
    imageSymbol->addAction(action);
    return action;
  };
  auto separator = [this] {
    auto* action = new QAction(imageSymbol);
    action->setSeparator(true);
    imageSymbol->addAction(action);
  };
  auto shift = [this](int dx, int dy) {
    return [this, dx, dy] {
      if (CurrSymbol == nullptr) return;
      if (const auto shifted = ShiftGlyph(CurrSymbol->Dots, dx, dy)) ReplaceDots(*shifted);
    };
  };
  actUndo = add(tr("Отменить"), {Qt::CTRL | Qt::Key_Z}, [this] { Undo(); });
  actRedo = add(tr("Повторить"), {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y},
                [this] { Redo(); });
  separator();
  add(tr("Копировать символ"), {Qt::CTRL | Qt::Key_C}, [this] { CopySymbol(); });
  DrawingCommands = {
      add(tr("Вставить символ"), {Qt::CTRL | Qt::Key_V}, [this] { PasteSymbol(); }),
      add(tr("Очистить символ"), {Qt::Key_Delete}, [this] { ReplaceDots(TDots{}); })};
  separator();
  DrawingCommands.push_back(add(tr("Сдвинуть влево"), {Qt::CTRL | Qt::Key_Left}, shift(-1, 0)));
  DrawingCommands.push_back(add(tr("Сдвинуть вправо"), {Qt::CTRL | Qt::Key_Right}, shift(1, 0)));
  DrawingCommands.push_back(add(tr("Сдвинуть вверх"), {Qt::CTRL | Qt::Key_Up}, shift(0, 1)));
  DrawingCommands.push_back(add(tr("Сдвинуть вниз"), {Qt::CTRL | Qt::Key_Down}, shift(0, -1)));
  separator();
  actLeftToPrinter = add(tr("Оставить символ принтера"), {},
                         [this] { cbLeftToPrinterClick(actLeftToPrinter->isChecked()); });
  actLeftToPrinter->setCheckable(true);
  UpdateCommands();
}

void TfrmSymbol::ResetHistory() {
  Histories.clear();
  UpdateCommands();
}

void TfrmSymbol::RememberDots() { Histories[CurrSymbol->Code].Remember(StateOf(*CurrSymbol)); }

// A whole-character change, painted as binding the record paints it.
void TfrmSymbol::ReplaceDots(const TDots& dots) {
  if (CurrSymbol == nullptr || CurrSymbol->LeftToPrinter || CurrSymbol->Dots == dots) return;
  RememberDots();
  CurrSymbol->Dots = dots;
  PaintAll();
  Changed();
}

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

void TfrmSymbol::ShowRestored(const TSymbolState& state) {
  CurrSymbol->Dots = state.Dots;
  CurrSymbol->LeftToPrinter = state.LeftToPrinter;
  PaintAll();
  Changed();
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
  ReplaceDots(ParseGlyph(QStringView(text).left(MaxGlyphText + 1).toUtf8().toStdString()));
}

void TfrmSymbol::Changed() {
  imageSymbol->AnnounceChanges();
  UpdateCommands();
  UpdateTitle();
  emit SymbolChanged();
}

void TfrmSymbol::UpdateCommands() {
  const TUndoHistory* history = nullptr;
  if (CurrSymbol != nullptr) {
    const auto found = Histories.find(CurrSymbol->Code);
    if (found != Histories.end()) history = &found->second;
  }
  actUndo->setEnabled(history != nullptr && history->CanUndo());
  actRedo->setEnabled(history != nullptr && history->CanRedo());
}

void TfrmSymbol::SetPrinterNotice(std::function<std::string()> notice) {
  PrinterNotice = std::move(notice);
}

void TfrmSymbol::CreateLeftToPrinter(QVBoxLayout& caption, QVBoxLayout& grid) {
  cbLeftToPrinter = new QCheckBox(tr("Оставить символ принтера"), this);
  cbLeftToPrinter->setObjectName("cbLeftToPrinter");
  cbLeftToPrinter->setToolTip(
      tr("Файл не будет описывать этот код: принтер напечатает свой символ."));
  grid.insertWidget(1, cbLeftToPrinter);
  grid.addStretch();
  // The lines below the grid wrap to the page; the notice must not widen it.
  scrollAdjacent->setSizePolicy(QSizePolicy::Ignored,
                                scrollAdjacent->sizePolicy().verticalPolicy());
  // After the buttons: Shift+Tab from Next still reaches the grid at once.
  setTabOrder(Button1, cbLeftToPrinter);

  lLeftToPrinter =
      new QLabel(tr("Этот код оставлен принтеру: напечатается его собственный символ."), this);
  lLeftToPrinter->setObjectName("lLeftToPrinter");
  lLeftToPrinter->setWordWrap(true);
  lLeftToPrinter->setFixedWidth(lCode->minimumWidth());
  lLeftToPrinter->hide();
  caption.insertWidget(1, lLeftToPrinter);

  connect(cbLeftToPrinter, &QCheckBox::clicked, this,
          [this](bool checked) { RunHandler(Guard, [&] { cbLeftToPrinterClick(checked); }); });
  connect(this, &TfrmSymbol::SymbolChanged, this, &TfrmSymbol::ShowLeftToPrinter);
}

void TfrmSymbol::cbLeftToPrinterClick(bool checked) {
  if (CurrSymbol == nullptr || CurrSymbol->LeftToPrinter == checked) return ShowLeftToPrinter();
  RememberDots();
  CurrSymbol->LeftToPrinter = checked;
  PaintAll();
  Changed();
}

// The check box, the menu and the caption follow the record, after undo too.
void TfrmSymbol::ShowLeftToPrinter() {
  const bool left = CurrSymbol != nullptr && CurrSymbol->LeftToPrinter;
  cbLeftToPrinter->setChecked(left);
  actLeftToPrinter->setChecked(left);
  lLeftToPrinter->setVisible(left);
  for (QAction* action : DrawingCommands) action->setEnabled(!left);
}

QColor TfrmSymbol::DotColor() const {
  return CurrSymbol != nullptr && CurrSymbol->LeftToPrinter ? clGray : clRed;
}

void TfrmSymbol::CreateGoToCommands() {
  setTabOrder(imageSymbol, listSymbols);
  setTabOrder(listSymbols, bOk);
  connect(imageSymbol, &TImage::MouseDown, this,
          [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
            RunHandler(Guard, [&] { imageSymbolMouseDown(x, y); });
          });
  connect(imageSymbol, &TImage::MouseMove, this, [this](Qt::KeyboardModifiers, int x, int y) {
    RunHandler(Guard, [&] { imageSymbolMouseMove(x, y); });
  });
  connect(listSymbols, &TSymbolOverview::CodeChosen, this,
          [this](int code) { RunHandler(Guard, [&] { GoTo(code); }); });

  auto add = [this](const QString& text, QKeySequence key, std::function<void()> run) {
    auto* action = new QAction(text, imageSymbol);
    action->setShortcut(key);
    connect(action, &QAction::triggered, this, [this, run] { RunHandler(Guard, run); });
    imageSymbol->addAction(action);
  };
  auto separator = [this] {
    auto* action = new QAction(imageSymbol);
    action->setSeparator(true);
    imageSymbol->addAction(action);
  };
  auto step = [this](int by) {
    return [this, by] {
      if (CurrSymbol != nullptr) GoTo(CurrSymbol->Code + by);
    };
  };
  separator();
  add(tr("Предыдущий символ"), Qt::Key_PageUp, step(-1));
  add(tr("Следующий символ"), Qt::Key_PageDown, step(1));
  add(tr("Первый символ"), Qt::CTRL | Qt::Key_Home, [this] { GoTo(listSymbols->FirstCode()); });
  add(tr("Последний символ"), Qt::CTRL | Qt::Key_End, [this] { GoTo(listSymbols->LastCode()); });
  add(tr("Перейти к коду…"), Qt::CTRL | Qt::Key_G, [this] { AskCode(); });
  separator();
  add(tr("Сохранить шрифт"), Qt::CTRL | Qt::Key_S, [this] { SaveNow(); });
}

void TfrmSymbol::SetHost(TSymbolPageHost* host) {
  Host = host;
  UpdateTitle();
}

void TfrmSymbol::SetRange(int first, const std::vector<TSymbolOverview::TCharacter>& characters) {
  listSymbols->SetCharacters(first, characters);
}

// Ends the page for another code of the range; the pass shows it.
void TfrmSymbol::GoTo(int code) {
  if (CurrSymbol == nullptr || code == CurrSymbol->Code || code < listSymbols->FirstCode() ||
      code > listSymbols->LastCode()) {
    return;
  }
  Requested = code;
  done(mrGoTo);
}

void TfrmSymbol::AskCode() {
  if (CurrSymbol == nullptr) return;
  const int first = listSymbols->FirstCode();
  const int last = listSymbols->LastCode();
  bool ok = false;
  const QString text = QInputDialog::getText(this, tr("Перейти к символу"),
                                             tr("Код (%1–%2) или сам символ:").arg(first).arg(last),
                                             QLineEdit::Normal, QString(), &ok)
                           .trimmed();
  if (!ok || text.isEmpty()) return;
  bool number = false;
  int code = text.toInt(&number);
  if (!number) code = Cp866Code(text.toStdString());
  if (code < 0) {
    throw ECodeError(tr("«%1» не код и не символ CP866.").arg(text).toStdString());
  }
  if (code < first || code > last) {
    throw ECodeError(
        tr("Кода %1 нет в диапазоне %2–%3.").arg(code).arg(first).arg(last).toStdString());
  }
  GoTo(code);
}

void TfrmSymbol::SaveNow() {
  if (Host != nullptr) Host->SaveAll();
  UpdateTitle();
}

void TfrmSymbol::UpdateTitle() { setWindowModified(Host != nullptr && Host->HasUnsavedChanges()); }

void TfrmSymbol::ShowInOverview() {
  if (CurrSymbol == nullptr) return;
  listSymbols->SetCharacter(CurrSymbol->Code, {CurrSymbol->Dots, CurrSymbol->LeftToPrinter});
}
