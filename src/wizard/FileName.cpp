#include "FileName.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <numeric>

#include "Application.h"
#include "FontFill.h"
#include "FontReader.h"
#include "SendPage.h"
#include "TestLine.h"

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  box->setChecked(true);
  return box;
}

// A file name as the field shows it: bytes that are no UTF-8 as U+FFFD.
QString ShownFileName(const std::string& fileName) {
  return QFile::decodeName(QByteArray::fromStdString(fileName));
}

// Codes in ascending order as runs: "65–67, 70".
QString CodeRuns(const std::vector<int>& codes) {
  QStringList runs;
  for (std::size_t i = 0; i < codes.size();) {
    std::size_t j = i;
    while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1) ++j;
    runs << (j == i ? QString::number(codes[i]) : QString("%1–%2").arg(codes[i]).arg(codes[j]));
    i = j + 1;
  }
  return runs.join(", ");
}

}  // namespace

TNextInPlace::TNextInPlace(QDialog& page, QPushButton& next, QPoint nextAt, QPoint frame)
    : Page(page), Next(next), NextAt(nextAt), Frame(frame) {
  page.ensurePolished();
  page.layout()->activate();
  page.adjustSize();
  Place();
  // A page that sets its texts when shown changes size then.
  page.installEventFilter(this);
}

TNextInPlace::~TNextInPlace() { Page.removeEventFilter(this); }

bool TNextInPlace::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &Page && event->type() == QEvent::Resize) Place();
  return false;
}

void TNextInPlace::Place() {
  // Every page has the same window frame; one never shown does not know its own yet.
  QPoint at = NextAt - Next.mapTo(&Page, Next.rect().center()) + Frame;
  // Wholly on the screen, even when that moves Next away from the pointer.
  if (const QScreen* screen = QGuiApplication::screenAt(NextAt)) {
    const QRect area = screen->availableGeometry();
    const QSize size = Page.frameGeometry().size().expandedTo(Page.size());
    at.setX(
        std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
    at.setY(
        std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
  }
  Page.move(at);
}

TfrmFileName::TfrmFileName(THandlerGuard guard, QWidget* parent)
    : QDialog(parent), Guard(std::move(guard)) {
  setObjectName("frmFileName");
  setWindowTitle(tr("Подготовка к созданию шрифта"));

  Label1 = MakeLabel(this, "Label1",
                     tr("Введите имя файла для сохранения создаваемого шрифта, коды первого и "
                        "последнего символов и нажмите кнопку <Далее>:"));
  Label1->setWordWrap(true);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);

  Label2 = MakeLabel(this, "Label2", tr("Имя файла:"));
  editFileName = new QLineEdit("MyFont.fnt", this);
  editFileName->setObjectName("editFileName");
  Label2->setBuddy(editFileName);

  Label3 = MakeLabel(this, "Label3", tr("Код 1-го символа:"));
  seditFirstCode = new TSpinEdit(32, 255, 128, this);
  seditFirstCode->setObjectName("seditFirstCode");
  Label3->setBuddy(seditFirstCode);

  Label4 = MakeLabel(this, "Label4", tr("Код посл. символа:"));
  seditLastCode = new TSpinEdit(32, 255, 255, this);
  seditLastCode->setObjectName("seditLastCode");
  Label4->setBuddy(seditLastCode);

  // Says why Next and the fill are greyed; one line is kept for it, so that
  // the page does not change size while the codes are typed.
  lRangeError = MakeLabel(this, "lRangeError", QString());
  lRangeError->setMinimumHeight(lRangeError->fontMetrics().lineSpacing());

  GroupBox1 = new QGroupBox(tr("Команды в заголовке файла"), this);
  GroupBox1->setObjectName("GroupBox1");
  cb1 = MakeCheckBox(GroupBox1, "cb1", "select draft mode");
  cb5 = MakeCheckBox(GroupBox1, "cb5", "copy ROM to RAM");
  cb2 = MakeCheckBox(GroupBox1, "cb2", "select user-defined set");
  cb3 = MakeCheckBox(GroupBox1, "cb3", "enable printing codes 128 - 159");
  cb4 = MakeCheckBox(GroupBox1, "cb4", "define user-defined character");
  auto* boxes = new QGridLayout(GroupBox1);
  boxes->addWidget(cb1, 0, 0);
  boxes->addWidget(cb5, 0, 1);
  boxes->addWidget(cb2, 1, 0);
  boxes->addWidget(cb3, 2, 0, 1, 2);
  boxes->addWidget(cb4, 3, 0, 1, 2);

  bOk = new QPushButton(tr("Далее >>"), this);
  bOk->setObjectName("bOk");
  bOk->setDefault(true);
  bExit = new QPushButton(tr("Выход"), this);
  bExit->setObjectName("bExit");
  bOpen = new QPushButton(tr("Открыть…"), this);
  bOpen->setObjectName("bOpen");
  bFromFont = new QPushButton(tr("Из шрифта…"), this);
  bFromFont->setObjectName("bFromFont");
  bSend = new QPushButton(tr("Отправить…"), this);
  bSend->setObjectName("bSend");
  bSend->setToolTip(tr("Отправить сохранённый шрифт на принтер, например после его включения"));
  lStatus = new QLabel(this);
  lStatus->setObjectName("lStatus");
  lStatus->setWordWrap(true);
  lStatus->setTextFormat(Qt::PlainText);
  lStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lStatus->hide();

  auto* codes = new QGridLayout;
  codes->addWidget(Label3, 0, 0);
  codes->addWidget(seditFirstCode, 1, 0);
  codes->addWidget(Label4, 0, 1);
  codes->addWidget(seditLastCode, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(bOpen);
  buttons->addWidget(bFromFont);
  buttons->addWidget(bSend);
  buttons->addStretch();
  buttons->addWidget(bExit);
  buttons->addWidget(bOk);

  auto* page = new QVBoxLayout(this);
  page->setSizeConstraint(QLayout::SetFixedSize);
  page->addWidget(Label1);
  page->addWidget(Bevel1);
  page->addWidget(Label2);
  page->addWidget(editFileName);
  page->addLayout(codes);
  page->addWidget(lRangeError);
  page->addWidget(GroupBox1);
  page->addSpacing(page->spacing());
  page->addLayout(buttons);
  page->addWidget(lStatus);

  QWidget* tabOrder[] = {editFileName, seditFirstCode, seditLastCode, cb1,  cb5, cb2, cb3, cb4, bOk,
                         bExit,        bOpen,          bFromFont,     bSend};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  auto guarded = [this](void (TfrmFileName::*handler)()) {
    return [this, handler] { RunHandler(Guard, [this, handler] { (this->*handler)(); }); };
  };
  connect(bOk, &QPushButton::clicked, this, guarded(&TfrmFileName::bOkClick));
  connect(bExit, &QPushButton::clicked, this, guarded(&TfrmFileName::bExitClick));
  connect(bOpen, &QPushButton::clicked, this, guarded(&TfrmFileName::bOpenClick));
  connect(bFromFont, &QPushButton::clicked, this, guarded(&TfrmFileName::bFromFontClick));
  connect(bSend, &QPushButton::clicked, this, guarded(&TfrmFileName::bSendClick));
  connect(editFileName, &QLineEdit::textChanged, this, guarded(&TfrmFileName::editFileNameChange));
  connect(seditFirstCode, &QSpinBox::valueChanged, this,
          guarded(&TfrmFileName::seditLastCodeChange));
  connect(seditLastCode, &QSpinBox::valueChanged, this,
          guarded(&TfrmFileName::seditLastCodeChange));

  UpdateNextEnabled();
}

void TfrmFileName::SetPages(TSymbolPageFactory symbolPage, TFinalPageFactory finalPage) {
  MakeSymbolPage = std::move(symbolPage);
  MakeFinalPage = std::move(finalPage);
  frmSymbol = nullptr;
  frmFinal = nullptr;
}

void TfrmFileName::SetPages(TfrmSymbol& symbolPage, TfrmFinal& finalPage) {
  SetPages([&symbolPage]() -> TfrmSymbol& { return symbolPage; },
           [&finalPage]() -> TfrmFinal& { return finalPage; });
}

TfrmSymbol& TfrmFileName::SymbolPage() {
  if (frmSymbol == nullptr) {
    frmSymbol = &MakeSymbolPage();
    frmSymbol->SetPrinterNotice([this] {
      return LeftToPrinterNotice(PassInputs().Options, SymbolList.AnyLeftToPrinter());
    });
    ConnectRecovery();
    frmSymbol->SetHost(this);
  }
  return *frmSymbol;
}

TfrmFinal& TfrmFileName::FinalPage() {
  if (frmFinal == nullptr) frmFinal = &MakeFinalPage();
  return *frmFinal;
}

// Which header option each check box sets; cb5 is the second box, on the first line.
std::array<std::pair<QCheckBox*, bool HeaderOptions::*>, 5> TfrmFileName::HeaderBoxes() const {
  return {{{cb1, &HeaderOptions::SelectDraftMode},
           {cb5, &HeaderOptions::CopyRomToRam},
           {cb2, &HeaderOptions::SelectUserDefinedSet},
           {cb3, &HeaderOptions::EnableUpperControlCodes},
           {cb4, &HeaderOptions::DefineUserDefinedCharacters}}};
}

TPassInputs TfrmFileName::PassInputs() const {
  TPassInputs inputs;
  inputs.FileName = SaveFileName();
  inputs.FirstCode = seditFirstCode->value();
  inputs.LastCode = seditLastCode->value();
  for (const auto& [box, flag] : HeaderBoxes()) inputs.Options.*flag = box->isChecked();
  return inputs;
}

std::string TfrmFileName::TestPrintFileName() const { return SaveFileName(); }
int TfrmFileName::TestPrintFirstCode() const { return seditFirstCode->value(); }
int TfrmFileName::TestPrintLastCode() const { return seditLastCode->value(); }

void TfrmFileName::UpdateNextEnabled() {
  const bool ordered = seditLastCode->value() >= seditFirstCode->value();
  bOk->setEnabled(!editFileName->text().isEmpty() && ordered);
  bFromFont->setEnabled(ordered);
  lRangeError->setText(ordered ? QString() : tr("Код первого символа больше кода последнего."));
  bSend->setEnabled(!editFileName->text().isEmpty());
}

// The opened file's own bytes until the user edits its name; then what they typed.
std::string TfrmFileName::SaveFileName() const {
  const QString text = editFileName->text();
  if (!OpenedFileName.empty() && text == ShownFileName(OpenedFileName)) return OpenedFileName;
  return text.toStdString();
}

void TfrmFileName::editFileNameChange() {
  // The confirmation was about the file named before.
  lStatus->clear();
  lStatus->hide();
  UpdateNextEnabled();
}
void TfrmFileName::seditLastCodeChange() { UpdateNextEnabled(); }

void TfrmFileName::bOkClick() {
  if (!bOk->isEnabled() || !MakeSymbolPage || !MakeFinalPage) return;
  // Each character's undo history lasts for one pass.
  TfrmSymbol& page = SymbolPage();
  page.ResetHistory();
  // Between passes the list changes on this page (a font opened, a fill):
  // the drawing page must not keep a record across that.
  struct TUnbind {
    TfrmSymbol& Page;
    ~TUnbind() { Page.ClearCurrSymbol(); }
  } unbind{page};
  // The lock is taken before the first drawing page, so that it can say at once
  // when another program keeps this font's copy.
  if (Recovery) Recovery->Claim();
  Pass = PassInputs();
  RunWizardPass(*this, SymbolList, Pass);
}

void TfrmFileName::bExitClick() {
  setResult(mrCancel);
  close();
}

void TfrmFileName::bOpenClick() {
  const QString fileName = QFileDialog::getOpenFileName(this, tr("Открыть файл шрифта"), QString(),
                                                        tr("Файлы шрифта (*.fnt);;Все файлы (*)"));
  if (!fileName.isEmpty()) OpenFontFile(fileName.toStdString());
}

void TfrmFileName::OpenFontFile(const std::string& fileName) {
  // A file that is refused must not cost the drawings a question, so it is
  // checked first; it is read after the answer, since "Да" may rewrite it.
  ReadDownloadFile(fileName);
  const TPassInputs current = PassInputs();
  if (!MayDropChanges(*this, SymbolList, current.FileName, current.Options)) return;
  const TDownloadFont font = ReadDownloadFile(fileName);

  OpenedFileName = fileName;
  editFileName->setText(ShownFileName(fileName));
  seditFirstCode->setValue(font.FirstCode);
  seditLastCode->setValue(font.LastCode);
  for (const auto& [box, flag] : HeaderBoxes()) box->setChecked(font.Options.*flag);
  SymbolList.Clear();
  SymbolList.Build(font.FirstCode, font.LastCode);
  for (int code = font.FirstCode; code <= font.LastCode; ++code) {
    const auto index = static_cast<std::size_t>(code - font.FirstCode);
    ReadSymbolData(font.Definitions[index], SymbolList.ForCode(code));
    SymbolList.ForCode(code).LeftToPrinter = font.LeftToPrinter[index];
  }
  SymbolList.MarkSaved();
}

void TfrmFileName::bFromFontClick() {
  const int first = seditFirstCode->value();
  const int last = seditLastCode->value();
  if (last < first) return;
  TfrmFontFill frmFontFill(SymbolList, first, last, this);
  if (frmFontFill.exec() != mrOk) return;
  // Codes already in the list keep their drawings.
  SymbolList.Build(first, last);
  frmFontFill.FillSymbols(SymbolList);
  // Enter goes on to draw, not back into the dialog.
  bOk->setFocus(Qt::OtherFocusReason);
  RecoveryChanged();
}

void TfrmFileName::bSendClick() {
  if (!Spooler) return;
  lStatus->hide();
  const std::string fileName = TestPrintFileName();
  // A file that is not a font is refused before a printer is asked for.
  ReadDownloadFile(fileName);
  TfrmSend frmSend(fileName, Spooler(), Guard, this);
  if (frmSend.exec() != mrOk) return;
  lStatus->setText(QString::fromStdString(SentMessage(frmSend.SentJob())));
  lStatus->show();
}

void TfrmFileName::reject() { bExit->click(); }

void TfrmFileName::closeEvent(QCloseEvent* event) {
  const TPassInputs current = PassInputs();
  if (!PassEnded && !MayDropChanges(*this, SymbolList, current.FileName, current.Options)) {
    event->ignore();
    return;
  }
  event->accept();
  // Saved, let go or unchanged: nothing is left to write.
  if (Recovery) Recovery->Stop();
  emit Closed();
}

void TfrmFileName::HideSetupPage() {
  Leave(*this, *bOk);
  hide();
}

void TfrmFileName::ShowSetupPage() { ShowInPlace(*this, *bOk); }

// Every page has its Next at the bottom right; lining them up keeps it under
// the pointer from one page to the next.
int TfrmFileName::ShowInPlace(QDialog& page, QPushButton& next) {
  std::optional<TNextInPlace> place;
  if (LastNext) place.emplace(page, next, *LastNext, LastFrame);
  if (&page == this) {
    show();
    return 0;
  }
  const int result = page.exec();
  place.reset();
  Leave(page, next);
  return result;
}

void TfrmFileName::Leave(const QDialog& page, const QPushButton& next) {
  LastNext = page.geometry().topLeft() + next.mapTo(&page, next.rect().center());
  LastFrame = page.pos() - page.geometry().topLeft();
}
void TfrmFileName::CloseSetupPage() {
  PassEnded = true;
  close();
  PassEnded = false;
}

void TfrmFileName::SetCodeCaption(const std::string& caption) {
  // A label breaks lines at LF; a CR would show as a stray glyph.
  SymbolPage().lCode->setText(QString::fromStdString(caption).replace("\r\n", "\n"));
}

void TfrmFileName::SetCurrSymbol(TESymbol& symbol) { SymbolPage().SetCurrSymbol(symbol); }
void TfrmFileName::SetNeighbours(std::vector<TESymbol> before, std::vector<TESymbol> after) {
  SymbolPage().SetNeighbours(std::move(before), std::move(after));
}
void TfrmFileName::SetRange(const TSymbolList& symbols) {
  std::vector<TSymbolOverview::TCharacter> characters;
  for (int code = symbols.FirstCode(); code <= symbols.LastCode(); ++code) {
    const TESymbol& symbol = symbols.ForCode(code);
    characters.push_back({symbol.Dots, symbol.LeftToPrinter});
  }
  SymbolPage().SetRange(symbols.FirstCode(), characters);
}

int TfrmFileName::ShowSymbolPage() { return ShowInPlace(SymbolPage(), *SymbolPage().bOk); }
int TfrmFileName::RequestedCode() { return SymbolPage().RequestedCode(); }
int TfrmFileName::ShowFinalPage() { return ShowInPlace(FinalPage(), *FinalPage().bOk); }

void TfrmFileName::SaveAll() { SaveFont(*this, SymbolList, Pass.FileName, Pass.Options); }
bool TfrmFileName::HasUnsavedChanges() const { return SymbolList.Modified(); }
void TfrmFileName::ShowError(const std::string& message) {
  ShowErrorMessage(QString::fromStdString(message));
}

int TfrmFileName::AskSaveChanges(const std::string& fileName,
                                 const std::vector<int>& outsideRange) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(),
                  tr("Сохранить изменения в файле \"%1\"?").arg(QString::fromStdString(fileName)),
                  QMessageBox::NoButton, QApplication::activeWindow());
  if (!outsideRange.empty()) {
    std::vector<int> range(SymbolList.Count());
    std::iota(range.begin(), range.end(), SymbolList.FirstCode());
    box.setInformativeText(tr("Рисунки символов вне диапазона %1 в файл не попадут: %2.")
                               .arg(CodeRuns(range), CodeRuns(outsideRange)));
  }
  QPushButton* yes = box.addButton(tr("Да"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(tr("Нет"), QMessageBox::NoRole);
  QPushButton* cancel = box.addButton(tr("Отмена"), QMessageBox::RejectRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == yes) return mrYes;
  if (box.clickedButton() == no) return mrNo;
  return mrCancel;
}

void TfrmFileName::FontSaved() {
  if (Recovery) Recovery->Saved();
}

void TfrmFileName::ChangesDropped() {
  if (Recovery) Recovery->Dropped();
}

void TfrmFileName::RecoveryChanged() {
  if (Recovery) Recovery->Changed();
}

void TfrmFileName::ConnectRecovery() {
  if (!Recovery || frmSymbol == nullptr) return;
  connect(frmSymbol, &TfrmSymbol::SymbolChanged, this, &TfrmFileName::RecoveryChanged,
          Qt::UniqueConnection);
  connect(Recovery.get(), &TRecoveryKeeper::NoteChanged, frmSymbol, &TfrmSymbol::ShowRecoveryNote,
          Qt::UniqueConnection);
  frmSymbol->ShowRecoveryNote(Recovery->Note());
}

TRecoveryCopy TfrmFileName::RecoveryFont() const {
  const TPassInputs inputs = PassInputs();
  TRecoveryCopy font;
  font.FileName = inputs.FileName;
  font.FirstCode = inputs.FirstCode;
  font.LastCode = inputs.LastCode;
  font.Options = inputs.Options;
  // Every drawing the list holds, also of codes outside the range on the page.
  for (const TESymbol& symbol : SymbolList.Records()) font.Symbols.push_back(symbol);
  return font;
}

void TfrmFileName::KeepRecoveryCopies(const std::filesystem::path& folder) {
  Recovery = std::make_unique<TRecoveryKeeper>(
      folder, TRecoveryKeeper::TSource{[this] { return RecoveryFont(); },
                                       [this] { return SymbolList.Modified(); }});
  ConnectRecovery();
  connect(editFileName, &QLineEdit::textChanged, this, &TfrmFileName::RecoveryChanged);
  connect(seditFirstCode, &QSpinBox::valueChanged, this, &TfrmFileName::RecoveryChanged);
  connect(seditLastCode, &QSpinBox::valueChanged, this, &TfrmFileName::RecoveryChanged);
  for (const auto& [box, flag] : HeaderBoxes()) {
    connect(box, &QCheckBox::toggled, this, &TfrmFileName::RecoveryChanged);
  }

  std::vector<std::string> problems;
  const std::vector<TFoundCopy> copies = Recovery->StaleCopies(problems);
  for (const std::string& problem : problems) ShowErrorMessage(QString::fromStdString(problem));
  for (const TFoundCopy& found : copies) {
    if (!AskRestore(found.Copy)) continue;
    const TPassInputs current = PassInputs();
    if (!MayDropChanges(*this, SymbolList, current.FileName, current.Options)) continue;
    RestoreRecoveryCopy(found);
  }
}

bool TfrmFileName::AskRestore(const TRecoveryCopy& copy) {
  const QString when =
      QDateTime::fromSecsSinceEpoch(copy.WrittenAt).toString(tr("dd.MM.yyyy HH:mm"));
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(),
                  tr("Найдены несохранённые рисунки шрифта «%1» от %2. Восстановить?")
                      .arg(ShownFileName(copy.FileName), when),
                  QMessageBox::NoButton, this);
  QPushButton* yes = box.addButton(tr("Да"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(tr("Нет"), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

void TfrmFileName::RestoreRecoveryCopy(const TFoundCopy& found) {
  const TRecoveryCopy& copy = found.Copy;
  OpenedFileName = copy.FileName;
  editFileName->setText(ShownFileName(copy.FileName));
  seditFirstCode->setValue(copy.FirstCode);
  seditLastCode->setValue(copy.LastCode);
  for (const auto& [box, flag] : HeaderBoxes()) box->setChecked(copy.Options.*flag);
  // The list holds what it held when the copy was made, which may reach past
  // the range on the page until the next pass.
  int first = copy.FirstCode;
  int last = copy.LastCode;
  if (!copy.Symbols.empty()) {
    first = std::min<int>(first, copy.Symbols.front().Code);
    last = std::max<int>(last, copy.Symbols.back().Code);
  }
  SymbolList.Clear();
  SymbolList.Build(first, last);
  // Nothing of it is saved: every drawing counts as a change.
  SymbolList.MarkSaved();
  for (const TESymbol& symbol : copy.Symbols) SymbolList.ForCode(symbol.Code) = symbol;
  Recovery->Adopt(found);
}
