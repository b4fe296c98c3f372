#include "FileName.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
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

#include "Application.h"
#include "FontFill.h"
#include "FontReader.h"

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
  setWindowTitle("Подготовка к созданию шрифта");

  Label1 = MakeLabel(this, "Label1",
                     "Введите имя файла для сохранения создаваемого шрифта, коды первого и "
                     "последнего символов и нажмите кнопку <Далее>:");
  Label1->setWordWrap(true);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);

  Label2 = MakeLabel(this, "Label2", "Имя файла:");
  editFileName = new QLineEdit("MyFont.fnt", this);
  editFileName->setObjectName("editFileName");
  Label2->setBuddy(editFileName);

  Label3 = MakeLabel(this, "Label3", "Код 1-го символа:");
  seditFirstCode = new TSpinEdit(32, 255, 128, this);
  seditFirstCode->setObjectName("seditFirstCode");
  Label3->setBuddy(seditFirstCode);

  Label4 = MakeLabel(this, "Label4", "Код посл. символа:");
  seditLastCode = new TSpinEdit(32, 255, 255, this);
  seditLastCode->setObjectName("seditLastCode");
  Label4->setBuddy(seditLastCode);

  GroupBox1 = new QGroupBox("Команды в заголовке файла", this);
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

  bOk = new QPushButton("Далее >>", this);
  bOk->setObjectName("bOk");
  bOk->setDefault(true);
  bExit = new QPushButton("Выход", this);
  bExit->setObjectName("bExit");
  bOpen = new QPushButton("Открыть…", this);
  bOpen->setObjectName("bOpen");
  bFromFont = new QPushButton("Из шрифта…", this);
  bFromFont->setObjectName("bFromFont");

  auto* codes = new QGridLayout;
  codes->addWidget(Label3, 0, 0);
  codes->addWidget(seditFirstCode, 1, 0);
  codes->addWidget(Label4, 0, 1);
  codes->addWidget(seditLastCode, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(bOpen);
  buttons->addWidget(bFromFont);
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
  page->addWidget(GroupBox1);
  page->addSpacing(page->spacing());
  page->addLayout(buttons);

  QWidget* tabOrder[] = {editFileName, seditFirstCode, seditLastCode, cb1,      cb5, cb2, cb3, cb4,
                         bOk,          bExit,          bOpen,         bFromFont};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  auto guarded = [this](void (TfrmFileName::*handler)()) {
    return [this, handler] { RunHandler(Guard, [this, handler] { (this->*handler)(); }); };
  };
  connect(bOk, &QPushButton::clicked, this, guarded(&TfrmFileName::bOkClick));
  connect(bExit, &QPushButton::clicked, this, guarded(&TfrmFileName::bExitClick));
  connect(bOpen, &QPushButton::clicked, this, guarded(&TfrmFileName::bOpenClick));
  connect(bFromFont, &QPushButton::clicked, this, guarded(&TfrmFileName::bFromFontClick));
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
  inputs.FileName = editFileName->text().toStdString();
  inputs.FirstCode = seditFirstCode->value();
  inputs.LastCode = seditLastCode->value();
  for (const auto& [box, flag] : HeaderBoxes()) inputs.Options.*flag = box->isChecked();
  return inputs;
}

std::string TfrmFileName::TestPrintFileName() const { return editFileName->text().toStdString(); }
int TfrmFileName::TestPrintFirstCode() const { return seditFirstCode->value(); }
int TfrmFileName::TestPrintLastCode() const { return seditLastCode->value(); }

void TfrmFileName::UpdateNextEnabled() {
  bOk->setEnabled(!editFileName->text().isEmpty() &&
                  seditLastCode->value() >= seditFirstCode->value());
  bFromFont->setEnabled(seditLastCode->value() >= seditFirstCode->value());
}

void TfrmFileName::editFileNameChange() { UpdateNextEnabled(); }
void TfrmFileName::seditLastCodeChange() { UpdateNextEnabled(); }

void TfrmFileName::bOkClick() {
  if (!bOk->isEnabled() || !MakeSymbolPage || !MakeFinalPage) return;
  // Each character's undo history lasts for one pass.
  SymbolPage().ResetHistory();
  Pass = PassInputs();
  RunWizardPass(*this, SymbolList, Pass);
}

void TfrmFileName::bExitClick() {
  setResult(mrCancel);
  close();
}

void TfrmFileName::bOpenClick() {
  const QString fileName = QFileDialog::getOpenFileName(this, "Открыть файл шрифта", QString(),
                                                        "Файлы шрифта (*.fnt);;Все файлы (*)");
  if (!fileName.isEmpty()) OpenFontFile(fileName.toStdString());
}

void TfrmFileName::OpenFontFile(const std::string& fileName) {
  // Read first: a file that is refused must not cost the drawings a question.
  const TDownloadFont font = ReadDownloadFile(fileName);
  const TPassInputs current = PassInputs();
  if (!MayDropChanges(*this, SymbolList, current.FileName, current.Options)) return;

  editFileName->setText(QString::fromStdString(fileName));
  seditFirstCode->setValue(font.FirstCode);
  seditLastCode->setValue(font.LastCode);
  for (const auto& [box, flag] : HeaderBoxes()) box->setChecked(font.Options.*flag);
  SymbolList.Build(font.FirstCode, font.LastCode);
  for (int code = font.FirstCode; code <= font.LastCode; ++code) {
    ReadSymbolData(font.Definitions[static_cast<std::size_t>(code - font.FirstCode)],
                   SymbolList.ForCode(code));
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
}

void TfrmFileName::reject() { bExit->click(); }

void TfrmFileName::closeEvent(QCloseEvent* event) {
  const TPassInputs current = PassInputs();
  if (!PassEnded && !MayDropChanges(*this, SymbolList, current.FileName, current.Options)) {
    event->ignore();
    return;
  }
  event->accept();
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

int TfrmFileName::AskSaveChanges(const std::string& fileName) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(),
                  "Сохранить изменения в файле \"" + QString::fromStdString(fileName) + "\"?",
                  QMessageBox::NoButton, QApplication::activeWindow());
  QPushButton* yes = box.addButton("Да", QMessageBox::YesRole);
  QPushButton* no = box.addButton("Нет", QMessageBox::NoRole);
  QPushButton* cancel = box.addButton("Отмена", QMessageBox::RejectRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == yes) return mrYes;
  if (box.clickedButton() == no) return mrNo;
  return mrCancel;
}
