/*
 * Builds and runs the page where the user names the font file, sets its first and last code and
 * the header commands, and may open a font, fill the range from another font or send a saved file.
 * Each change of a field updates the buttons and emits FontChanged; Next emits NextClicked once
 * MayUseFile agrees. Opening a font goes through OpenFontFile, which replaces both the fields and
 * the drawings in the shared SymbolList. OpenedFileName keeps the file's exact bytes for saving,
 * while CurrentFont tells MayUseFile which file the drawings already come from.
 */
#include "FileName.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "FontContent.h"
#include "FontFill.h"
#include "FontReader.h"
#include "GroupBox.h"
#include "Guard.h"
#include "PathLabel.h"
#include "Question.h"
#include "SendFont.h"
#include "SendPage.h"
#include "Settings.h"
#include "SpinEdit.h"

namespace {

namespace fs = std::filesystem;

// The value is stored as bytes, not as text, so a file name that is no UTF-8 can be found again.
const char* const LastFontKey = "Font/Last";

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

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

// A file name as the field shows it: bytes that are no UTF-8 as U+FFFD.
QString ShownFileName(const std::string& fileName) {
  return QFile::decodeName(QByteArray::fromStdString(fileName));
}

}  // namespace

TfrmFileName::TfrmFileName(TSymbolList& symbols, TWizardPass& pass, QWidget* parent)
    : QWidget(parent), SymbolList(symbols), Pass(pass) {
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

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(Label1);
  page->addWidget(Bevel1);
  CreateFields(*page);
  CreateHeaderBoxes(*page);
  page->addStretch();
  CreateButtons(*page);

  // setTabOrder links two widgets at a time, so the chain is built from neighbours in order: 13
  // widgets take 12 calls. The order is not that of creation, since Next comes before the buttons
  // to its left.
  QWidget* tabOrder[] = {editFileName, seditFirstCode, seditLastCode, cb1,  cb5, cb2, cb3, cb4, bOk,
                         bExit,        bOpen,          bFromFont,     bSend};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  // bOpenClick and bSendClick let the exceptions of ReadDownloadFile out, so these handlers are
  // connected through Guarded. A new handler that can throw needs the same.
  connect(bOk, &QPushButton::clicked, this, Guarded([this] { bOkClick(); }));
  connect(bExit, &QPushButton::clicked, this, &TfrmFileName::ExitClicked);
  connect(bOpen, &QPushButton::clicked, this, Guarded([this] { bOpenClick(); }));
  connect(bFromFont, &QPushButton::clicked, this, Guarded([this] { bFromFontClick(); }));
  connect(bSend, &QPushButton::clicked, this, Guarded([this] { bSendClick(); }));
  connect(editFileName, &QLineEdit::textChanged, this, Guarded([this] { editFileNameChange(); }));
  connect(seditFirstCode, &QSpinBox::valueChanged, this,
          Guarded([this] { seditFirstCodeChange(); }));
  connect(seditLastCode, &QSpinBox::valueChanged, this, Guarded([this] { seditLastCodeChange(); }));
  for (const auto& [box, flag] : HeaderBoxes()) {
    connect(box, &QCheckBox::toggled, this, &TfrmFileName::FontChanged);
  }
  // The starting values were set before the signals were connected, so the first state of the
  // buttons has to be worked out by hand.
  UpdateNextEnabled();
}

void TfrmFileName::CreateFields(QVBoxLayout& page) {
  Label2 = MakeLabel(this, "Label2", tr("Имя файла:"));
  editFileName = new QLineEdit("MyFont.fnt", this);
  editFileName->setObjectName("editFileName");
  Label2->setBuddy(editFileName);

  Label3 = MakeLabel(this, "Label3", tr("Код 1-го символа:"));
  seditFirstCode = new TSpinEdit(MinCode, MaxCode, DefaultFirstCode, this);
  seditFirstCode->setObjectName("seditFirstCode");
  Label3->setBuddy(seditFirstCode);
  Label4 = MakeLabel(this, "Label4", tr("Код посл. символа:"));
  seditLastCode = new TSpinEdit(MinCode, MaxCode, DefaultLastCode, this);
  seditLastCode->setObjectName("seditLastCode");
  Label4->setBuddy(seditLastCode);
  // Says why Next and the fill are greyed; one line is kept for it, so that
  // the page does not change size while the codes are typed.
  lRangeError = MakeLabel(this, "lRangeError", QString());
  lRangeError->setMinimumHeight(lRangeError->fontMetrics().lineSpacing());

  auto* codes = new QGridLayout;
  codes->addWidget(Label3, 0, 0);
  codes->addWidget(seditFirstCode, 1, 0);
  codes->addWidget(Label4, 0, 1);
  codes->addWidget(seditLastCode, 1, 1);
  page.addWidget(Label2);
  page.addWidget(editFileName);
  page.addLayout(codes);
  page.addWidget(lRangeError);
}

void TfrmFileName::CreateHeaderBoxes(QVBoxLayout& page) {
  GroupBox1 = new TGroupBox(tr("Команды в заголовке файла"), this);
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
  page.addWidget(GroupBox1);
}

void TfrmFileName::CreateButtons(QVBoxLayout& page) {
  bOk = MakeButton(this, "bOk", tr("Далее >>"));
  bExit = MakeButton(this, "bExit", tr("Выход"));
  bOpen = MakeButton(this, "bOpen", tr("Открыть…"));
  bFromFont = MakeButton(this, "bFromFont", tr("Из шрифта…"));
  bSend = MakeButton(this, "bSend", tr("Отправить…"));
  bSend->setToolTip(tr("Отправить сохранённый шрифт на принтер, например после его включения"));
  lStatus = new TPathLabel(this);
  lStatus->setObjectName("lStatus");
  lStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(bOpen);
  buttons->addWidget(bFromFont);
  buttons->addWidget(bSend);
  buttons->addStretch();
  buttons->addWidget(bExit);
  buttons->addWidget(bOk);
  page.addWidget(lStatus);
  page.addSpacing(page.spacing());
  page.addLayout(buttons);
}

// Enter presses Next unless another button has the focus.
void TfrmFileName::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  bOk->setDefault(true);
}

void TfrmFileName::FocusFirst() { editFileName->setFocus(Qt::OtherFocusReason); }

// Which header option each check box sets; cb5 is the second box, on the first line.
std::array<std::pair<QCheckBox*, bool HeaderOptions::*>, 5> TfrmFileName::HeaderBoxes() const {
  // One table serves PassInputs, SetPassInputs and the connections, so reading and setting cannot
  // disagree about a box. A new box needs an entry here and a larger array size.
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

void TfrmFileName::SetPassInputs(const TPassInputs& inputs) {
  // Set before the text, because setText runs editFileNameChange, and whoever listens to
  // FontChanged may ask for PassInputs at once.
  OpenedFileName = inputs.FileName;
  editFileName->setText(ShownFileName(inputs.FileName));
  // The range may be out of order for a moment: going from 32..64 to 128..255 passes through
  // 128..64 and shows the error. The second setValue runs the check again and clears it.
  seditFirstCode->setValue(inputs.FirstCode);
  seditLastCode->setValue(inputs.LastCode);
  for (const auto& [box, flag] : HeaderBoxes()) box->setChecked(inputs.Options.*flag);
}

void TfrmFileName::UpdateNextEnabled() {
  // Equal codes are in order and mean a single character. Sending depends on the name alone,
  // because it takes the saved file and not the range on this page.
  const bool ordered = seditLastCode->value() >= seditFirstCode->value();
  bOk->setEnabled(!editFileName->text().isEmpty() && ordered);
  bFromFont->setEnabled(ordered);
  lRangeError->setText(ordered ? QString() : tr("Код первого символа больше кода последнего."));
  bSend->setEnabled(!editFileName->text().isEmpty());
}

// The opened file's own bytes until the user edits its name; then what they typed.
std::string TfrmFileName::SaveFileName() const {
  const QString text = editFileName->text();
  // The comparison is made on the shown text. A name with the byte 0xFF shows U+FFFD, and
  // converting that back would give EF BF BD, the name of another file. Typing the shown name
  // again also brings back the opened file's bytes.
  if (!OpenedFileName.empty() && text == ShownFileName(OpenedFileName)) return OpenedFileName;
  return text.toStdString();
}

void TfrmFileName::editFileNameChange() {
  // The confirmation was about the file named before.
  lStatus->SetPath({}, {});
  UpdateNextEnabled();
  emit FontChanged();
}

void TfrmFileName::seditFirstCodeChange() {
  UpdateNextEnabled();
  emit FontChanged();
}

void TfrmFileName::seditLastCodeChange() {
  UpdateNextEnabled();
  emit FontChanged();
}

void TfrmFileName::bOkClick() {
  if (bOk->isEnabled() && MayUseFile(SaveFileName())) emit NextClicked();
}

// Returns true when the page may go on to Next with this name. Nothing is written or deleted here,
// even when the answer is to replace the file. An answer other than open or replace keeps the user
// on the page.
bool TfrmFileName::MayUseFile(const std::string& fileName) {
  std::error_code error;
  // Only a file: a device or a FIFO is written to, never opened as a font.
  if (!fs::is_regular_file(fileName, error)) return true;
  // The drawings already come from this file, so there is nothing to ask. equivalent compares the
  // files and not the spelling, so a link or a relative path to the same file matches too. If it
  // fails it gives false, and the question is asked.
  if (!CurrentFont.empty() && fs::equivalent(fileName, CurrentFont, error)) return true;
  const QString name = QFile::decodeName(QByteArray::fromStdString(fileName));
  QString notAFont;
  try {
    // Read only to see whether it is a font; the result is dropped. If it is not, the reason
    // becomes the text of the question and opening it is not offered.
    ReadDownloadFile(fileName);
  } catch (const std::exception& e) {
    notAFont = QString::fromUtf8(e.what());
  }
  if (!notAFont.isEmpty()) {
    return Ask(window(), QApplication::applicationName(),
               {notAFont, {}, {tr("Заменить"), tr("Отмена")}, 1}) == 0;
  }
  const int answer =
      Ask(window(), QApplication::applicationName(),
          {tr("Файл «%1» уже есть. Открыть его рисунки или заменить его новым шрифтом?").arg(name),
           {},
           {tr("Открыть"), tr("Заменить"), tr("Отмена")}});
  // False when the user chose to keep unsaved changes, and then Next does not go on either.
  if (answer == 0) return OpenFontFile(fileName);
  return answer == 1;
}

void TfrmFileName::bOpenClick() {
  const QString fileName = QFileDialog::getOpenFileName(
      window(), tr("Открыть файл шрифта"), QString(), tr("Файлы шрифта (*.fnt);;Все файлы (*)"));
  // Enter goes on to draw, not back into the file dialog.
  if (!fileName.isEmpty() && OpenFontFile(QFile::encodeName(fileName).toStdString())) {
    bOk->setFocus(Qt::OtherFocusReason);
  }
}

bool TfrmFileName::OpenFontFile(const std::string& fileName) {
  // A file that is refused must not cost the drawings a question, so it is
  // checked first; it is read after the answer, since "Да" may rewrite it.
  ReadDownloadFile(fileName);
  if (!Pass.MayDropChanges()) return false;
  // If this throws, the fields and the drawings are still untouched, because they are changed only
  // below.
  const TDownloadFont font = ReadDownloadFile(fileName);

  // The signals set off by the fields come while the list still holds the old drawings. The emit
  // at the end reports the finished state, and does so even when no field changed its value.
  SetPassInputs({fileName, font.FirstCode, font.LastCode, font.Options});
  PutFont(SymbolList, FontContentOf(font), true);
  SetCurrentFont(fileName, true);
  emit FontChanged();
  return true;
}

// The path is made absolute so that it still names the same file after a start from another
// directory; "/tmp/a/../x.fnt" is kept as "/tmp/x.fnt". If the current directory cannot be found,
// the name is kept as given. Without remember, the font is known for this run only.
void TfrmFileName::SetCurrentFont(const std::string& fileName, bool remember) {
  std::error_code error;
  const fs::path absolute = fs::absolute(fileName, error);
  CurrentFont = error ? fileName : absolute.lexically_normal().string();
  if (remember) UserSettings().setValue(LastFontKey, QByteArray::fromStdString(CurrentFont));
}

void TfrmFileName::OpenLastFont() {
  const std::string last = UserSettings().value(LastFontKey).toByteArray().toStdString();
  std::error_code error;
  // Nothing stored yet gives an empty string. A file that is missing or cannot be examined also
  // ends here, without a message.
  if (last.empty() || !fs::is_regular_file(last, error)) return;
  try {
    OpenFontFile(last);
  } catch (const std::exception&) {
    // No longer a font: the page keeps its defaults, as for a file that is gone.
  }
}

void TfrmFileName::bFromFontClick() {
  // Read once before the dialog, so that the dialog, Build and the fill all work on the same
  // range. A cancelled dialog returns before Build and leaves the list as it was.
  const int first = seditFirstCode->value();
  const int last = seditLastCode->value();
  if (last < first) return;
  TfrmFontFill frmFontFill(SymbolList, first, last, window());
  if (frmFontFill.exec() != QDialog::Accepted) return;
  // Codes already in the list keep their drawings.
  SymbolList.Build(first, last);
  frmFontFill.FillSymbols(SymbolList);
  // Enter goes on to draw, not back into the dialog.
  bOk->setFocus(Qt::OtherFocusReason);
  emit FontChanged();
}

void TfrmFileName::bSendClick() {
  if (!Spooler) return;
  // Cleared first, so that an earlier confirmation does not stand beside a failed or cancelled
  // attempt.
  lStatus->SetPath({}, {});
  const std::string fileName = SaveFileName();
  // A file that is not a font is refused before a printer is asked for.
  ReadDownloadFile(fileName);
  // The dialog gets the file name and not SymbolList, so drawings that have not been saved are not
  // part of what it is given.
  TfrmSend frmSend(fileName, Spooler(), window());
  if (frmSend.exec() != QDialog::Accepted) return;
  lStatus->SetPath("%1", QString::fromStdString(SentMessage(frmSend.SentJob())));
}
