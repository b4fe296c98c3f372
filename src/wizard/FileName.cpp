#include "FileName.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "Application.h"

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(geometry);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text, QRect geometry) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  box->setGeometry(geometry);
  box->setChecked(true);
  return box;
}

}  // namespace

TfrmFileName::TfrmFileName(THandlerGuard guard, QWidget* parent)
    : QDialog(parent), Guard(std::move(guard)) {
  setObjectName("frmFileName");
  setWindowTitle("Подготовка к созданию шрифта");
  setFixedSize(304, 338);

  Label1 = MakeLabel(this, "Label1",
                     "Введите имя файла для сохранения создаваемого шрифта, коды первого и "
                     "последнего символов и нажмите кнопку <Далее>:",
                     QRect(16, 16, 273, 49));
  Label1->setWordWrap(true);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setGeometry(16, 64, 273, 9);
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setFrameRect(QRect(0, 0, 273, 2));

  Label2 = MakeLabel(this, "Label2", "Имя файла:", QRect(24, 80, 60, 13));
  Label2->adjustSize();
  editFileName = new QLineEdit("MyFont.fnt", this);
  editFileName->setObjectName("editFileName");
  editFileName->setGeometry(16, 96, 273, 21);

  Label3 = MakeLabel(this, "Label3", "Код 1-го символа:", QRect(24, 128, 92, 13));
  Label3->adjustSize();
  seditFirstCode = new TSpinEdit(32, 255, 128, this);
  seditFirstCode->setObjectName("seditFirstCode");
  seditFirstCode->setGeometry(16, 144, 121, 22);

  Label4 = MakeLabel(this, "Label4", "Код посл. символа:", QRect(176, 128, 99, 13));
  Label4->adjustSize();
  seditLastCode = new TSpinEdit(32, 255, 255, this);
  seditLastCode->setObjectName("seditLastCode");
  seditLastCode->setGeometry(168, 144, 121, 22);

  GroupBox1 = new QGroupBox("Команды в заголовке файла", this);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setGeometry(16, 184, 273, 89);
  cb1 = MakeCheckBox(GroupBox1, "cb1", "select draft mode", QRect(8, 16, 129, 16));
  cb5 = MakeCheckBox(GroupBox1, "cb5", "copy ROM to RAM", QRect(152, 16, 113, 16));
  cb2 = MakeCheckBox(GroupBox1, "cb2", "select user-defined set", QRect(8, 32, 129, 16));
  cb3 = MakeCheckBox(GroupBox1, "cb3", "enable printing codes 128 - 159", QRect(8, 48, 177, 16));
  cb4 = MakeCheckBox(GroupBox1, "cb4", "define user-defined character", QRect(8, 65, 177, 16));

  bOk = new QPushButton("Далее >>", this);
  bOk->setObjectName("bOk");
  bOk->setGeometry(216, 300, 75, 25);
  bOk->setDefault(true);
  bExit = new QPushButton("Выход", this);
  bExit->setObjectName("bExit");
  bExit->setGeometry(128, 300, 75, 25);

  QWidget* tabOrder[] = {editFileName, seditFirstCode, seditLastCode, cb1, cb5, cb2, cb3, cb4,
                         bOk,          bExit};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  auto guarded = [this](void (TfrmFileName::*handler)()) {
    return [this, handler] { RunHandler(Guard, [this, handler] { (this->*handler)(); }); };
  };
  connect(bOk, &QPushButton::clicked, this, guarded(&TfrmFileName::bOkClick));
  connect(bExit, &QPushButton::clicked, this, guarded(&TfrmFileName::bExitClick));
  connect(editFileName, &QLineEdit::textChanged, this, guarded(&TfrmFileName::editFileNameChange));
  connect(seditFirstCode, &QSpinBox::valueChanged, this,
          guarded(&TfrmFileName::seditLastCodeChange));
  connect(seditLastCode, &QSpinBox::valueChanged, this,
          guarded(&TfrmFileName::seditLastCodeChange));

  UpdateNextEnabled();
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void TfrmFileName::SetPages(TfrmSymbol& symbolPage, TfrmFinal& finalPage) {
  frmSymbol = &symbolPage;
  frmFinal = &finalPage;
}

TPassInputs TfrmFileName::PassInputs() const {
  TPassInputs inputs;
  inputs.FileName = editFileName->text().toStdString();
  inputs.FirstCode = seditFirstCode->value();
  inputs.LastCode = seditLastCode->value();
  inputs.Options.SelectDraftMode = cb1->isChecked();
  inputs.Options.CopyRomToRam = cb5->isChecked();
  inputs.Options.SelectUserDefinedSet = cb2->isChecked();
  inputs.Options.EnableUpperControlCodes = cb3->isChecked();
  inputs.Options.DefineUserDefinedCharacters = cb4->isChecked();
  return inputs;
}

std::string TfrmFileName::TestPrintFileName() const { return editFileName->text().toStdString(); }
int TfrmFileName::TestPrintFirstCode() const { return seditFirstCode->value(); }
int TfrmFileName::TestPrintLastCode() const { return seditLastCode->value(); }

void TfrmFileName::UpdateNextEnabled() {
  bOk->setEnabled(!editFileName->text().isEmpty() &&
                  seditLastCode->value() >= seditFirstCode->value());
}

void TfrmFileName::editFileNameChange() { UpdateNextEnabled(); }
void TfrmFileName::seditLastCodeChange() { UpdateNextEnabled(); }

void TfrmFileName::bOkClick() {
  if (!bOk->isEnabled() || frmSymbol == nullptr || frmFinal == nullptr) return;
  RunWizardPass(*this, SymbolList, PassInputs());
}

void TfrmFileName::bExitClick() {
  setResult(mrCancel);
  close();
}

void TfrmFileName::reject() { bExit->click(); }

void TfrmFileName::closeEvent(QCloseEvent* event) {
  event->accept();
  emit Closed();
}

void TfrmFileName::HideSetupPage() { hide(); }
void TfrmFileName::ShowSetupPage() { show(); }
void TfrmFileName::CloseSetupPage() { close(); }

void TfrmFileName::SetCodeCaption(const std::string& caption) {
  // A label breaks lines at LF; a CR would show as a stray glyph.
  frmSymbol->lCode->setText(QString::fromStdString(caption).replace("\r\n", "\n"));
}

void TfrmFileName::SetCurrSymbol(TESymbol& symbol) { frmSymbol->SetCurrSymbol(symbol); }
int TfrmFileName::ShowSymbolPage() { return frmSymbol->exec(); }
int TfrmFileName::ShowFinalPage() { return frmFinal->exec(); }
void TfrmFileName::ShowError(const std::string& message) {
  ShowErrorMessage(QString::fromStdString(message));
}
