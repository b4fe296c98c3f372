#include "FileName.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "Controls.h"
#include "FontFill.h"
#include "GroupBox.h"
#include "Guard.h"
#include "PathLabel.h"
#include "SendFont.h"
#include "SendPage.h"
#include "SpinEdit.h"

TfrmFileName::TfrmFileName(TFontDocument& document, TFontFiles& files, TSpoolerSource spooler,
                           QWidget* parent)
    : QWidget(parent), Document(document), Files(files), Spooler(std::move(spooler)) {
  setObjectName("frmFileName");
  setWindowTitle(tr("Подготовка к созданию шрифта"));

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(MakeNote(this, "Label1",
                           tr("Введите имя файла для сохранения создаваемого шрифта, коды "
                              "первого и последнего символов и нажмите кнопку <Далее>:")));
  page->addWidget(MakeBevel(this));
  page->addLayout(CreateFields());
  page->addWidget(CreateHeaderBoxes());
  page->addStretch();
  page->addWidget(lStatus = new TPathLabel(this));
  page->addSpacing(page->spacing());
  page->addLayout(CreateButtons());
  lStatus->setObjectName("lStatus");
  lStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
  ShowDocument();

  connect(editFileName, &QLineEdit::textChanged, this, Guarded([this] { editFileNameChange(); }));
  for (TSpinEdit* code : {seditFirstCode, seditLastCode}) {
    connect(code, &QSpinBox::valueChanged, this, Guarded([this] { seditLastCodeChange(); }));
  }
  for (const auto& [box, flag] : HeaderBoxes) {
    connect(box, &QCheckBox::toggled, this, Guarded([this] { cbHeaderClick(); }));
  }
}

QLayout* TfrmFileName::CreateFields() {
  QLabel* Label2 = MakeLabel(this, "Label2", tr("&Имя файла:"));
  editFileName = new QLineEdit(this);
  editFileName->setObjectName("editFileName");
  Label2->setBuddy(editFileName);

  QLabel* Label3 = MakeLabel(this, "Label3", tr("&Код 1-го символа:"));
  seditFirstCode = new TSpinEdit(MinCode, MaxCode, Document.FirstCode(), this);
  seditFirstCode->setObjectName("seditFirstCode");
  Label3->setBuddy(seditFirstCode);
  QLabel* Label4 = MakeLabel(this, "Label4", tr("Код посл. &символа:"));
  seditLastCode = new TSpinEdit(MinCode, MaxCode, Document.LastCode(), this);
  seditLastCode->setObjectName("seditLastCode");
  Label4->setBuddy(seditLastCode);
  // Says why Next and the fill are greyed; one line is kept for it, so that
  // the page does not change size while the codes are typed.
  lRangeError = MakeLabel(this, "lRangeError");
  lRangeError->setMinimumHeight(lRangeError->fontMetrics().lineSpacing());

  auto* codes = new QGridLayout;
  codes->addWidget(Label3, 0, 0);
  codes->addWidget(seditFirstCode, 1, 0);
  codes->addWidget(Label4, 0, 1);
  codes->addWidget(seditLastCode, 1, 1);
  auto* fields = new QVBoxLayout;
  fields->addWidget(Label2);
  fields->addWidget(editFileName);
  fields->addLayout(codes);
  fields->addWidget(lRangeError);
  return fields;
}

QWidget* TfrmFileName::CreateHeaderBoxes() {
  auto* GroupBox1 = new TGroupBox(tr("Команды в заголовке файла"), this);
  GroupBox1->setObjectName("GroupBox1");
  // In tab order; cb5 is the second box, on the first line.
  HeaderBoxes = {
      {{MakeCheckBox(GroupBox1, "cb1", "select draft mode"), &HeaderOptions::SelectDraftMode},
       {MakeCheckBox(GroupBox1, "cb5", "copy ROM to RAM"), &HeaderOptions::CopyRomToRam},
       {MakeCheckBox(GroupBox1, "cb2", "select user-defined set"),
        &HeaderOptions::SelectUserDefinedSet},
       {MakeCheckBox(GroupBox1, "cb3", "enable printing codes 128 - 159"),
        &HeaderOptions::EnableUpperControlCodes},
       {MakeCheckBox(GroupBox1, "cb4", "define user-defined character"),
        &HeaderOptions::DefineUserDefinedCharacters}}};
  auto* boxes = new QGridLayout(GroupBox1);
  boxes->addWidget(HeaderBoxes[0].first, 0, 0);
  boxes->addWidget(HeaderBoxes[1].first, 0, 1);
  boxes->addWidget(HeaderBoxes[2].first, 1, 0);
  boxes->addWidget(HeaderBoxes[3].first, 2, 0, 1, 2);
  boxes->addWidget(HeaderBoxes[4].first, 3, 0, 1, 2);
  return GroupBox1;
}

QLayout* TfrmFileName::CreateButtons() {
  bOk = MakeButton(this, "bOk", tr("&Далее >>"));
  QPushButton* bExit = MakeButton(this, "bExit", tr("&Выход"));
  QPushButton* bOpen = MakeButton(this, "bOpen", tr("&Открыть…"));
  bFromFont = MakeButton(this, "bFromFont", tr("Из &шрифта…"));
  bSend = MakeButton(this, "bSend", tr("О&тправить…"));
  bSend->setToolTip(tr("Отправить сохранённый шрифт на принтер, например после его включения"));
  // The buttons as the row shows them, left to right.
  SetTabOrder({editFileName, seditFirstCode, seditLastCode, HeaderBoxes[0].first,
               HeaderBoxes[1].first, HeaderBoxes[2].first, HeaderBoxes[3].first,
               HeaderBoxes[4].first, bOpen, bFromFont, bSend, bExit, bOk});
  connect(bOk, &QPushButton::clicked, this, Guarded([this] { bOkClick(); }));
  connect(bExit, &QPushButton::clicked, this, &TfrmFileName::ExitClicked);
  connect(bOpen, &QPushButton::clicked, this, Guarded([this] { bOpenClick(); }));
  connect(bFromFont, &QPushButton::clicked, this, Guarded([this] { bFromFontClick(); }));
  connect(bSend, &QPushButton::clicked, this, Guarded([this] { bSendClick(); }));
  return ButtonRow({bOpen, bFromFont, bSend}, {bExit, bOk});
}

// Enter presses Next unless another button has the focus.
void TfrmFileName::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  bOk->setDefault(true);
}

void TfrmFileName::FocusFirst() { editFileName->setFocus(Qt::OtherFocusReason); }

void TfrmFileName::ShowDocument() {
  // What the fields show is the document's already: nothing goes back into it.
  const QSignalBlocker blockName(editFileName);
  const QSignalBlocker blockFirst(seditFirstCode);
  const QSignalBlocker blockLast(seditLastCode);
  // The field shows the name decoded; the document keeps its bytes.
  if (editFileName->text() != ShownFileName(Document.FileName())) {
    editFileName->setText(ShownFileName(Document.FileName()));
  }
  seditFirstCode->setValue(Document.FirstCode());
  seditLastCode->setValue(Document.LastCode());
  for (const auto& [box, flag] : HeaderBoxes) {
    const QSignalBlocker blockBox(box);
    box->setChecked(Document.Options().*flag);
  }
  UpdateNextEnabled();
}

void TfrmFileName::UpdateNextEnabled() {
  const QString rangeError = QString::fromStdString(Document.RangeError());
  const bool named = !editFileName->text().isEmpty();
  bOk->setEnabled(named && rangeError.isEmpty());
  bFromFont->setEnabled(rangeError.isEmpty());
  lRangeError->setText(rangeError);
  bSend->setEnabled(named);
}

void TfrmFileName::editFileNameChange() {
  // A name the user edits is what they typed; until then the document keeps the bytes it has.
  if (editFileName->text() != ShownFileName(Document.FileName())) {
    Document.SetFileName(editFileName->text().toStdString());
  }
  // The confirmation was about the file named before.
  lStatus->SetPath({}, {});
  UpdateNextEnabled();
  emit FontChanged();
}

void TfrmFileName::seditLastCodeChange() {
  Document.SetRange(seditFirstCode->value(), seditLastCode->value());
  UpdateNextEnabled();
  emit FontChanged();
}

void TfrmFileName::cbHeaderClick() {
  HeaderOptions options;
  for (const auto& [box, flag] : HeaderBoxes) options.*flag = box->isChecked();
  Document.SetOptions(options);
  emit FontChanged();
}

void TfrmFileName::bOkClick() {
  if (!bOk->isEnabled()) return;
  const bool mayGoOn = Files.MayUseFile();
  // "Открыть" put that file's font into the document.
  ShowDocument();
  if (mayGoOn) emit NextClicked();
}

void TfrmFileName::bOpenClick() {
  const QString fileName = QFileDialog::getOpenFileName(
      window(), tr("Открыть файл шрифта"), QString(), tr("Файлы шрифта (*.fnt);;Все файлы (*)"));
  if (fileName.isEmpty() || !Files.Open(QFile::encodeName(fileName).toStdString())) return;
  ShowDocument();
  // Enter goes on to draw, not back into the file dialog.
  bOk->setFocus(Qt::OtherFocusReason);
  emit FontChanged();
}

void TfrmFileName::bFromFontClick() {
  if (!Document.RangeError().empty()) return;
  TfrmFontFill frmFontFill(Document, window());
  if (frmFontFill.exec() != QDialog::Accepted) return;
  // Enter goes on to draw, not back into the dialog.
  bOk->setFocus(Qt::OtherFocusReason);
  emit FontChanged();
}

void TfrmFileName::bSendClick() {
  if (!Spooler) return;
  lStatus->SetPath({}, {});
  // The dialog reads the file first: one that is no font is refused before a printer is asked for.
  TfrmSend frmSend(Document, Spooler, window());
  if (frmSend.exec() != QDialog::Accepted) return;
  lStatus->SetPath("%1", QString::fromStdString(SentMessage(frmSend.SentJob())));
}
