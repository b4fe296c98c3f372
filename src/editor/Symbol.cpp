#include "Symbol.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>

#include "AdjacentDots.h"
#include "Controls.h"
#include "DotGrid.h"
#include "DotGridFrame.h"
#include "Guard.h"
#include "PathLabel.h"
#include "PrintedStrip.h"
#include "SymbolOverview.h"

namespace {

// How long "Сохранено" stays in the status line.
constexpr int StatusMs = 5000;
// Lines kept for the notes under the grid.
constexpr int NoteLines = 4;

// Keeps the page's size when the widget is hidden: the page never changes
// size under the mouse.
void KeepRoom(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

}  // namespace

TfrmSymbol::TfrmSymbol(const TCodePage& codePage, QWidget* parent)
    : QWidget(parent), CodePage(codePage) {
  setObjectName("frmSymbol");
  setWindowTitle(tr("Прорисовка символа"));

  auto* caption = new QVBoxLayout;
  CreateCaption(*caption);
  auto* grid = new QVBoxLayout;
  CreateGrid(*grid);
  listSymbols = new TSymbolOverview(CodePage, this);
  listSymbols->setObjectName("listSymbols");
  auto* middle = new QHBoxLayout;
  middle->addLayout(caption);
  middle->addSpacing(middle->spacing());
  middle->addLayout(grid);
  middle->addWidget(listSymbols, 0, Qt::AlignTop);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(MakeNote(this, "Label1",
                           tr("Нарисуйте по точкам очередной символ и нажмите кнопку <Далее>:")));
  page->addWidget(MakeBevel(this));
  page->addLayout(middle);
  CreateNotes(*page);
  page->addStretch();
  page->addSpacing(page->spacing());
  page->addLayout(CreateButtons());

  connect(imageSymbol, &TDotGrid::DotsChanged, this,
          Guarded([this](const TDots& before) { imageSymbolChange(before); }));
  connect(cbLeftToPrinter, &QCheckBox::clicked, this,
          Guarded([this](bool checked) { cbLeftToPrinterClick(checked); }));
  connect(listSymbols, &TSymbolOverview::CodeChosen, this,
          Guarded([this](int code) { listSymbolsChoose(code); }));
  CreateDrawingCommands();
  CreateGoToCommands();
  ShowSymbol();
}

void TfrmSymbol::CreateCaption(QVBoxLayout& column) {
  lCode = MakeNote(this, "lCode");
  QFont bold = lCode->font();
  bold.setBold(true);
  lCode->setFont(bold);
  // Wide enough for every caption's lines and words, so that the page keeps its
  // size from one character to the next; a long name wraps between its words.
  const QFontMetrics metrics(bold);
  int captionWidth = 0;
  const QString pageName = QString::fromUtf8(CodePage.Name().data(), CodePage.Name().size());
  for (const QString& line : {tr("Символ: W "), tr("Код: 255 "), "(" + pageName + ")"}) {
    captionWidth = std::max(captionWidth, metrics.horizontalAdvance(line));
  }
  // Most codes are one character; a few are named in words.
  for (int code = MinCode; code <= MaxCode; ++code) {
    const std::string name = CodePage.ShownName(code);
    if (name == CodePage.ScreenCharacter(code)) continue;
    for (const QString& word : QString::fromStdString(name).split(' ')) {
      captionWidth = std::max(captionWidth, metrics.horizontalAdvance(word + ' '));
    }
  }
  lCode->setFixedWidth(captionWidth);

  lLeftToPrinter = MakeNote(this, "lLeftToPrinter",
                            tr("Этот код оставлен принтеру: напечатается его собственный символ."));
  lLeftToPrinter->setFixedWidth(captionWidth);
  KeepRoom(lLeftToPrinter);
  lLeftToPrinter->hide();

  column.addWidget(lCode);
  column.addWidget(lLeftToPrinter);
  column.addStretch();
}

void TfrmSymbol::CreateGrid(QVBoxLayout& column) {
  // The grid with its rows and columns numbered.
  auto* Panel1 = new TDotGridFrame(this);
  Panel1->setObjectName("Panel1");
  imageSymbol = Panel1->Grid();
  imageSymbol->setObjectName("imageSymbol");

  cbLeftToPrinter = new QCheckBox(tr("&Оставить символ принтера"), this);
  cbLeftToPrinter->setObjectName("cbLeftToPrinter");
  cbLeftToPrinter->setToolTip(
      tr("Файл не будет описывать этот код: принтер напечатает свой символ."));

  // Under the grid, the character at the paper's proportions between its neighbours.
  imagePrinted = new TPrintedStrip(this);
  QLabel* Label2 = MakeNote(this, "Label2", tr("Как напечатает принтер:"));
  Label2->setBuddy(imagePrinted);

  column.addWidget(Panel1, 0, Qt::AlignLeft);
  column.addWidget(cbLeftToPrinter);
  column.addWidget(Label2);
  column.addWidget(imagePrinted);
  column.addStretch();
}

void TfrmSymbol::CreateNotes(QVBoxLayout& page) {
  // What the printer will not print of this character, and why no recovery
  // copy is kept. Room for a few lines is kept, and more scroll, so that the
  // page never changes size under the mouse.
  lRecovery = MakeNote(nullptr, "lRecovery");
  lRecovery->setTextFormat(Qt::PlainText);
  lRecovery->hide();
  lAdjacent = MakeNote(nullptr, "lAdjacent");
  lAdjacent->setTextFormat(Qt::PlainText);
  auto* notes = new QWidget;
  auto* lines = new QVBoxLayout(notes);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->addWidget(lRecovery);
  lines->addWidget(lAdjacent);
  lines->addStretch();
  scrollAdjacent = MakeNoteArea(this, "scrollAdjacent", notes, NoteLines);

  lFontFile = new TPathLabel(this);
  lFontFile->setObjectName("lFontFile");
  page.addWidget(scrollAdjacent);
  page.addWidget(lFontFile);
}

QLayout* TfrmSymbol::CreateButtons() {
  bOk = MakeButton(this, "bOk", tr("&Далее >>"));
  QPushButton* bExit = MakeButton(this, "bExit", tr("&Выход"));
  QPushButton* Button1 = MakeButton(this, "Button1", tr("<< &Назад"));
  connect(bOk, &QPushButton::clicked, this, &TfrmSymbol::NextClicked);
  connect(bExit, &QPushButton::clicked, this, &TfrmSymbol::ExitClicked);
  connect(Button1, &QPushButton::clicked, this, &TfrmSymbol::BackClicked);
  // The grid first, so that Shift+Tab from Next still reaches it at once;
  // the check box after the buttons.
  SetTabOrder({imageSymbol, listSymbols, bOk, bExit, Button1, cbLeftToPrinter});

  lStatus = new TPathLabel(this);
  lStatus->setObjectName("lStatus");
  StatusTimer = new QTimer(this);
  StatusTimer->setSingleShot(true);
  StatusTimer->setInterval(StatusMs);
  connect(StatusTimer, &QTimer::timeout, lStatus, [this] { lStatus->SetPath({}, {}); });
  return ButtonRow({bExit}, {Button1, bOk}, lStatus);
}

// Enter presses Next unless another button has the focus.
void TfrmSymbol::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  bOk->setDefault(true);
}

void TfrmSymbol::FocusFirst() { imageSymbol->setFocus(Qt::OtherFocusReason); }

void TfrmSymbol::SetCodeCaption(const std::string& caption) {
  // A label breaks lines at LF; a CR would show as a stray glyph.
  lCode->setText(QString::fromStdString(caption).replace("\r\n", "\n"));
}

void TfrmSymbol::SetCurrSymbol(TESymbol& symbol) {
  CurrSymbol = &symbol;
  listSymbols->SetCurrentCode(symbol.Code);
  ShowSymbol();
}

void TfrmSymbol::ClearCurrSymbol() {
  CurrSymbol = nullptr;
  Before.clear();
  After.clear();
  ShowSymbol();
}

void TfrmSymbol::SetNeighbours(std::vector<TESymbol> before, std::vector<TESymbol> after) {
  Before = std::move(before);
  After = std::move(after);
  ShowPrinted();
}

void TfrmSymbol::SetRange(int first, const std::vector<TSymbolState>& characters) {
  listSymbols->SetCharacters(first, characters);
}

void TfrmSymbol::SetPrinterNotice(std::function<std::string()> notice) {
  PrinterNotice = std::move(notice);
  ShowAdjacentDots();
}

void TfrmSymbol::ShowRecoveryNote(const QString& note) {
  lRecovery->setText(note);
  lRecovery->setVisible(!note.isEmpty());
}

void TfrmSymbol::ShowFontFile(const QString& path) { lFontFile->SetPath(tr("Файл: %1"), path); }

void TfrmSymbol::ShowSaved(const QString& path) {
  lStatus->SetPath(tr("Сохранено: %1"), path);
  StatusTimer->start();
}

// The bound record as it is now, everywhere on the page.
void TfrmSymbol::ShowSymbol() {
  imageSymbol->SetDots(CurrSymbol != nullptr ? CurrSymbol->Dots : TDots{});
  ShowLeftToPrinter();
  ShowAdjacentDots();
  ShowPrinted();
  UpdateCommands();
}

void TfrmSymbol::imageSymbolChange(const TDots& before) {
  if (CurrSymbol == nullptr) return;
  Remember({before, CurrSymbol->LeftToPrinter});
  CurrSymbol->Dots = imageSymbol->Dots();
  Changed();
}

void TfrmSymbol::cbLeftToPrinterClick(bool checked) {
  if (CurrSymbol == nullptr || CurrSymbol->LeftToPrinter == checked) return ShowLeftToPrinter();
  Remember(StateOf(*CurrSymbol));
  CurrSymbol->LeftToPrinter = checked;
  ShowLeftToPrinter();
  Changed();
}

void TfrmSymbol::listSymbolsChoose(int code) {
  if (CurrSymbol != nullptr && code != CurrSymbol->Code) emit CodeChosen(code);
}

// After every change of the bound record: the notes, the strip, the overview
// and the commands follow it.
void TfrmSymbol::Changed() {
  ShowAdjacentDots();
  ShowPrinted();
  UpdateCommands();
  listSymbols->SetCharacter(CurrSymbol->Code, StateOf(*CurrSymbol));
  emit SymbolChanged();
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

void TfrmSymbol::ShowPrinted() {
  if (CurrSymbol == nullptr) return imagePrinted->SetCharacters({}, 0);
  std::vector<TESymbol> characters = Before;
  characters.push_back(*CurrSymbol);
  characters.insert(characters.end(), After.begin(), After.end());
  imagePrinted->SetCharacters(characters, static_cast<int>(Before.size()));
}

// The grid, the check box, the menu and the caption follow the record, after undo too.
void TfrmSymbol::ShowLeftToPrinter() {
  const bool left = CurrSymbol != nullptr && CurrSymbol->LeftToPrinter;
  imageSymbol->SetLeftToPrinter(left);
  cbLeftToPrinter->setChecked(left);
  actLeftToPrinter->setChecked(left);
  lLeftToPrinter->setVisible(left);
  for (QAction* action : DrawingCommands) action->setEnabled(!left);
}
