/*
 * Runs the dialog that fills a range of codes with letters from an installed font or a bitmap font
 * file. The constructor builds the controls, connects them and calls comboFontChange, which reads
 * the controls, computes Glyphs for the whole range and refreshes the preview and the notes.
 * Changes of source or placement come back to that method, so Glyphs matches what the preview
 * shows. Until a fill button is pressed the document is only read; Fill then hands Glyphs to
 * FillRange and accepts. FontFile and FontFileName change together, and only after a file has been
 * read successfully.
 */
#include "FontFill.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <algorithm>
#include <functional>
#include <memory>

#include "BitmapDots.h"
#include "Controls.h"
#include "FontDots.h"
#include "Question.h"

namespace {

// Limits the preview's height; a longer range is scrolled.
constexpr int VisibleLines = 4;
// Where Debian keeps its console fonts, 8 rows high among them.
const char* const ConsoleFonts = "/usr/share/consolefonts";

}  // namespace

TfrmFontFill::TfrmFontFill(TFontDocument& document, QWidget* parent)
    : QDialog(parent), Document(document) {
  setObjectName("frmFontFill");
  setWindowTitle(tr("Символы из шрифта"));

  QLabel* Label1 = MakeLabel(this, "Label1",
                             tr("Символы с кодами %1–%2 будут нарисованы буквами шрифта; потом их "
                                "можно поправить по точкам.")
                                 .arg(Document.FirstCode())
                                 .arg(Document.LastCode()));
  Label1->setWordWrap(true);
  auto* fields = new QGridLayout;
  CreateSource(*fields);
  CreatePlacement(*fields);
  auto* page = new QVBoxLayout(this);
  page->setSizeConstraint(QLayout::SetFixedSize);
  page->addWidget(Label1);
  page->addLayout(fields);
  // CreatePlacement has made this box, but it goes under the grid of fields, so the fields must be
  // created first.
  page->addWidget(cbKeepPseudographics);
  CreatePreview(*page);
  CreateButtons(*page);

  // Connected only now that the controls exist: comboFontChange reads them all, and setting their
  // initial values earlier would have called it while some pointers were still unset.
  connect(comboFont, &QFontComboBox::currentFontChanged, this, &TfrmFontFill::comboFontChange);
  connect(cbBold, &QCheckBox::toggled, this, &TfrmFontFill::comboFontChange);
  // Uses clicked, not toggled: setChecked emits toggled but not clicked, so the code that sets
  // this box itself does not land in cbFontFileClick and open the file dialog.
  connect(cbFontFile, &QCheckBox::clicked, this, &TfrmFontFill::cbFontFileClick);
  connect(bFontFile, &QPushButton::clicked, this, &TfrmFontFill::bFontFileClick);
  connect(cbKeepPseudographics, &QCheckBox::toggled, this, &TfrmFontFill::comboFontChange);
  connect(seditBaseline, &QSpinBox::valueChanged, this, &TfrmFontFill::comboFontChange);

  // Nothing has been signalled yet, so the first computation is asked for here; MissingCodes and
  // Fill rely on Glyphs being filled.
  comboFontChange();
  // The preview shows whole lines, all of them when there are few.
  const int lines = (Document.LastCode() / TGlyphTable::PerLine) -
                    (Document.FirstCode() / TGlyphTable::PerLine) + 1;
  // Lines are counted by the table's own rows, not by the number of codes: at 16 a line, 130–145
  // holds 16 codes but touches 9 - 8 + 1 = 2 lines. 128–255 makes 8 lines, of which 4 are visible.
  ScrollBox1->setFixedSize(
      imageGlyphs->sizeHint().width() + ScrollBox1->verticalScrollBar()->sizeHint().width() +
          2 * ScrollBox1->frameWidth(),
      imageGlyphs->LinesHeight(std::min(lines, VisibleLines)) + 2 * ScrollBox1->frameWidth());
  // One step of the scroll bar moves by one line of characters.
  ScrollBox1->verticalScrollBar()->setSingleStep(imageGlyphs->LinesHeight(1));
}

// Where the letters come from: an installed font, or a bitmap font file.
void TfrmFontFill::CreateSource(QGridLayout& fields) {
  QLabel* Label2 = MakeLabel(this, "Label2", tr("&Шрифт:"));
  comboFont = new QFontComboBox(this);
  comboFont->setObjectName("comboFont");
  // Typing picks a font from the list; Enter is left to the default button.
  comboFont->setEditable(false);
  // Printer characters share one width, as the letters of a fixed-pitch font do.
  comboFont->setCurrentFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  Label2->setBuddy(comboFont);
  cbBold = new QCheckBox(tr("&Полужирный"), this);
  cbBold->setObjectName("cbBold");
  cbFontFile = new QCheckBox(tr("Из &файла:"), this);
  cbFontFile->setObjectName("cbFontFile");
  cbFontFile->setToolTip(
      tr("Растровый шрифт PSF (шрифт консоли, можно сжатый gzip) или BDF; "
         "шрифт высотой 8 строк ложится на сетку точка в точку."));
  editFontFile = new QLineEdit(this);
  editFontFile->setObjectName("editFontFile");
  editFontFile->setAccessibleName(tr("Файл шрифта"));
  editFontFile->setPlaceholderText(tr("путь к файлу PSF или BDF, затем Enter"));
  // Enter here reads the file typed; it must not fill from the source before it.
  editFontFile->installEventFilter(this);
  bFontFile = MakeButton(this, "bFontFile", tr("Выбр&ать…"));
  lFontFileError = MakeLabel(this, "lFontFileError", "");
  lFontFileError->setWordWrap(true);
  // Hidden until a file is refused; UseFontFile shows it and hides it again after a successful
  // read.
  lFontFileError->setVisible(false);
  fields.addWidget(Label2, 0, 0);
  fields.addWidget(comboFont, 0, 1);
  fields.addWidget(cbBold, 0, 2);
  fields.addWidget(cbFontFile, 1, 0);
  fields.addWidget(editFontFile, 1, 1);
  fields.addWidget(bFontFile, 1, 2);
  fields.addWidget(lFontFileError, 2, 1, 1, 2);
  fields.setColumnStretch(1, 1);
}

// Where the letters stand on the grid, and the codes left to the printer.
void TfrmFontFill::CreatePlacement(QGridLayout& fields) {
  QLabel* Label3 = MakeLabel(this, "Label3", tr("&Базовая линия на строке:"));
  seditBaseline = new QSpinBox(this);
  seditBaseline->setObjectName("seditBaseline");
  // The fonts take a baseline of 1 up to the head's rows, so the box cannot offer another.
  seditBaseline->setRange(1, Esc9Pin.Rows);
  seditBaseline->setValue(DefaultBaselineRow);
  seditBaseline->setAccessibleDescription(
      tr("Строка, на которой стоят буквы; заглавные доходят до строки 8, строки ниже остаются "
         "для хвостов букв, как у «у» и «р»."));
  seditBaseline->setToolTip(seditBaseline->accessibleDescription());
  Label3->setBuddy(seditBaseline);
  QLabel* lTails =
      MakeLabel(this, "lTails",
                tr("Буквы с хвостами печатаются на той же линии, хвост — ниже, насколько хватит "
                   "игл."));
  fields.addWidget(Label3, 3, 0);
  fields.addWidget(seditBaseline, 3, 1, Qt::AlignLeft);
  fields.addWidget(lTails, 4, 1, 1, 2);

  cbKeepPseudographics = new QCheckBox(tr("Псевдографику (176–223) оставить п&ринтеру"), this);
  cbKeepPseudographics->setObjectName("cbKeepPseudographics");
  cbKeepPseudographics->setChecked(true);
  cbKeepPseudographics->setToolTip(
      tr("Рамки и линии принтер напечатает своими символами, а файл их не изменит."));
  // Two ranges overlap when the later start is not past the earlier end. For 128–175 the later
  // start is 176 and the earlier end 175, so the box is hidden; for 200–255 they are 200 and 223,
  // so it is shown. Hidden, it stays checked and Choice still reports it.
  cbKeepPseudographics->setVisible(std::max(Document.FirstCode(), FirstPseudographic) <=
                                   std::min(Document.LastCode(), LastPseudographic));
}

// The range as the fill would draw it, and what it says of missing and drawn characters.
void TfrmFontFill::CreatePreview(QVBoxLayout& page) {
  QLabel* Label4 = MakeLabel(this, "Label4", tr("&Образец:"));
  imageGlyphs = new TGlyphTable;
  imageGlyphs->setObjectName("imageGlyphs");
  imageGlyphs->setAccessibleName(tr("Образец заполнения"));
  imageGlyphs->setAccessibleDescription(
      tr("Символы с кодами %1–%2, как их нарисует заполнение, по 16 в строке.")
          .arg(Document.FirstCode())
          .arg(Document.LastCode()));
  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName("ScrollBox1");
  // The scroll area takes ownership of the table, which is why the table was created without a
  // parent.
  ScrollBox1->setWidget(imageGlyphs);
  ScrollBox1->setAccessibleName(imageGlyphs->accessibleName());
  ScrollBox1->setFocusPolicy(Qt::StrongFocus);
  // The keys scroll the preview; the frame shows when they would.
  ScrollBox1->setStyleSheet(
      "QScrollArea { border: 1px solid palette(mid); }"
      "QScrollArea:focus { border: 1px solid palette(highlight); }");
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Label4->setBuddy(ScrollBox1);

  lMissing = MakeLabel(this, "lMissing", "");
  lMissing->setWordWrap(true);
  QLabel* lDrawn = MakeLabel(this, "lDrawn", "");
  lDrawn->setWordWrap(true);
  // Counted once: the dialog changes the document only in Fill, which also closes it.
  const int drawnCount = DrawnCount();
  lDrawn->setText(tr("Уже нарисовано символов: %1. На образце они в серой рамке, с буквой "
                     "шрифта: «Заполнить» оставит их рисунки, «Заполнить все» заменит их "
                     "буквами шрифта.")
                      .arg(drawnCount));
  lDrawn->setVisible(drawnCount > 0);
  page.addWidget(Label4);
  page.addWidget(ScrollBox1);
  page.addWidget(lMissing);
  page.addWidget(lDrawn);
}

void TfrmFontFill::CreateButtons(QVBoxLayout& page) {
  auto* bFill = MakeButton(this, "bFill", tr("&Заполнить"));
  bFill->setDefault(true);
  auto* bFillAll = MakeButton(this, "bFillAll", tr("Заполнить &все"));
  auto* bCancel = MakeButton(this, "bCancel", tr("О&тмена"));
  SetTabOrder({comboFont, cbBold, cbFontFile, editFontFile, bFontFile, seditBaseline,
               cbKeepPseudographics, ScrollBox1, bFill, bFillAll, bCancel});
  // Enter presses Заполнить, whichever button has the focus.
  for (QPushButton* button : {bFontFile, bFill, bFillAll, bCancel}) button->setAutoDefault(false);
  page.addSpacing(page.spacing());
  page.addLayout(ButtonRow({bCancel}, {bFillAll, bFill}));
  KeepTitleWhole(this, &page);
  connect(bFill, &QPushButton::clicked, this, &TfrmFontFill::bFillClick);
  connect(bFillAll, &QPushButton::clicked, this, &TfrmFontFill::bFillAllClick);
  connect(bCancel, &QPushButton::clicked, this, &TfrmFontFill::reject);
}

// Recomputes everything that depends on the source, the baseline or the pseudographics box. It
// reads the state afresh from the controls, so any of their signals may call it, and calling it
// twice does no harm beyond the work.
void TfrmFontFill::comboFontChange() {
  // A checked box alone is not enough: FontFile is dereferenced below and stays empty until a file
  // has been read.
  const bool fromFile = cbFontFile->isChecked() && FontFile.has_value();
  comboFont->setEnabled(!fromFile);
  cbBold->setEnabled(!fromFile);
  // A font 8 rows high lies on the grid as it is: no baseline to choose.
  seditBaseline->setEnabled(!fromFile || FontFile->Height != Esc9Pin.Rows);
  // Hides which source is in use from the loop below. The font object is built once per refresh,
  // and the shared_ptr lets the lambda be copied, as std::function requires, without copying the
  // font.
  std::function<std::optional<TDots>(int)> dotsOf;
  if (fromFile) {
    dotsOf = [font = std::make_shared<TBitmapDots>(*FontFile, seditBaseline->value(),
                                                   Document.CodePage())](int code) {
      return font->Dots(code);
    };
  } else {
    QFont font = comboFont->currentFont();
    font.setBold(cbBold->isChecked());
    dotsOf = [font =
                  std::make_shared<TFontDots>(font, seditBaseline->value(), Document.CodePage())](
                 int code) { return font->Dots(code); };
  }
  // Glyphs gets one entry for every code, also for those left to the printer or missing from the
  // font, because it is indexed by code minus the first code. Skipping one would shift all the
  // letters after it.
  Glyphs.clear();
  std::vector<TGlyphTable::TCell> characters;
  for (int code = Document.FirstCode(); code <= Document.LastCode(); ++code) {
    Glyphs.push_back(dotsOf(code));
    const TDots& drawn = Document.Symbols().ForCode(code).Dots;
    if (LeavesToPrinter(code)) {
      characters.push_back({std::nullopt, std::nullopt, true});
    } else {
      // A character with no set dots counts as not drawn, by the same test as in DrawnCount.
      characters.push_back(
          {Glyphs.back(), HasSetDots(drawn) ? std::optional<TDots>(drawn) : std::nullopt});
    }
  }
  // Must be counted before the cells are moved into the table. With 128–255 and only 176–223 left
  // to the printer, it gives 128 - 48 = 80.
  const int toFill = static_cast<int>(std::count_if(
      characters.begin(), characters.end(), [](const auto& c) { return !c.LeftToPrinter; }));
  imageGlyphs->SetCharacters(Document.FirstCode(), std::move(characters));

  const std::vector<int> missing = MissingCodes();
  QString text = missing.empty()
                     ? tr("В шрифте есть все символы диапазона.")
                     : tr("Символов, которых нет в шрифте: %1 из %2. Они останутся как есть (на "
                          "образце — пустые клетки): %3.")
                           .arg(missing.size())
                           .arg(toFill)
                           .arg(QString::fromStdString(NamedCodes(missing)));
  if (fromFile) {
    // The note, if there is one, becomes a sentence on a line of its own, so its first letter is
    // capitalised.
    QString note =
        QString::fromStdString(ScaledFontNote(FontFileName.toStdString(), FontFile->Height));
    if (!note.isEmpty()) text += "\n" + note.left(1).toUpper() + note.mid(1);
  }
  lMissing->setText(text);
}

// Esc and the close box cancel, as the button does.
void TfrmFontFill::reject() { QDialog::reject(); }

// Needs Glyphs complete for the current range. Codes left to the printer are passed over, since
// the fill does not touch them whether the font has them or not.
std::vector<int> TfrmFontFill::MissingCodes() const {
  std::vector<int> missing;
  for (int code = Document.FirstCode(); code <= Document.LastCode(); ++code) {
    if (!Glyphs[static_cast<std::size_t>(code - Document.FirstCode())] && !LeavesToPrinter(code))
      missing.push_back(code);
  }
  return missing;
}

TFillChoice TfrmFontFill::Choice(bool replaceDrawn) const {
  return {replaceDrawn, cbKeepPseudographics->isChecked()};
}

// Joins the code's own flag in the document with the state of the pseudographics box. The preview
// and the list of missing codes both ask here, so they agree on what is left out; replaceDrawn is
// false for both.
bool TfrmFontFill::LeavesToPrinter(int code) const {
  return FillLeavesToPrinter(code, Document.Symbols().ForCode(code).LeftToPrinter, Choice());
}

// Handles both the main Enter and the keypad's. Returning true ends the event, so the dialog never
// sees the key and does not press its default button.
bool TfrmFontFill::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editFontFile && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      editFontFileReturn();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmFontFill::editFontFileReturn() {
  const QString typed = editFontFile->text().trimmed();
  if (typed.isEmpty()) return;
  // The file in use is not read again, only switched back to. setChecked does not emit clicked, so
  // the refresh is called directly.
  if (typed == FontFileName && FontFile) {
    cbFontFile->setChecked(true);
    comboFontChange();
    return;
  }
  UseFontFile(typed);
}

// If reading throws, the assignment never happens and the earlier font stays. Only
// EBitmapFontError is turned into a message; other exceptions pass to the caller.
bool TfrmFontFill::UseFontFile(const QString& fileName) {
  try {
    // The name's bytes as the file system has them, not its UTF-8.
    FontFile = ReadBitmapFont(QFile::encodeName(fileName).toStdString());
  } catch (const EBitmapFontError& e) {
    lFontFileError->setText(QString::fromStdString(e.what()));
    lFontFileError->setVisible(true);
    // After a refusal the box stays checked only if an earlier file was already the source.
    cbFontFile->setChecked(cbFontFile->isChecked() && FontFile.has_value());
    // The field names the file in use, as the sample shows it; the line under it, the one refused.
    if (FontFile && cbFontFile->isChecked()) editFontFile->setText(FontFileName);
    return false;
  }
  lFontFileError->setVisible(false);
  // Set only after a successful read, so the name always belongs to the font in FontFile.
  FontFileName = fileName;
  editFontFile->setText(fileName);
  cbFontFile->setChecked(true);
  comboFontChange();
  return true;
}

void TfrmFontFill::bFontFileClick() {
  const QString start = editFontFile->text().isEmpty() && QDir(ConsoleFonts).exists()
                            ? QString(ConsoleFonts)
                            : editFontFile->text();
  const QString fileName = QFileDialog::getOpenFileName(
      this, tr("Файл шрифта"), start,
      tr("Растровые шрифты (*.psf *.psfu *.psf.gz *.psfu.gz *.bdf *.bdf.gz);;Все файлы (*)"));
  // A cancelled file dialog returns an empty name and changes nothing.
  if (!fileName.isEmpty()) UseFontFile(fileName);
}

// The box switches between the file and the installed font; with no file
// read yet, it asks for one.
void TfrmFontFill::cbFontFileClick() {
  if (cbFontFile->isChecked() && !FontFile) {
    // The click has already checked the box. It is unchecked before asking, so that cancelling or
    // a refused file leaves the installed font as the source; UseFontFile checks it again on
    // success.
    cbFontFile->setChecked(false);
    bFontFileClick();
    return;
  }
  comboFontChange();
}

void TfrmFontFill::bFillClick() { Fill(false); }

// Asks only when there are drawings to lose; any answer but yes keeps the dialog open.
void TfrmFontFill::bFillAllClick() {
  if (DrawnCount() > 0 && !AskReplaceDrawn()) return;
  Fill(true);
}

bool TfrmFontFill::AskReplaceDrawn() {
  // Replacing loses the user's work: a stray Enter must not do it.
  return Ask(this, windowTitle(),
             {tr("Заменить уже нарисованные символы?"), {}, {tr("Да"), tr("Нет")}, 1}) == 0;
}

int TfrmFontFill::DrawnCount() const {
  int drawn = 0;
  for (int code = Document.FirstCode(); code <= Document.LastCode(); ++code) {
    drawn += HasSetDots(Document.Symbols().ForCode(code).Dots);
  }
  return drawn;
}

// Uses Glyphs as last computed for the preview, so what was shown is what gets filled in.
void TfrmFontFill::Fill(bool replaceDrawn) {
  FillRange(Document.Symbols(), Document.FirstCode(), Document.LastCode(), Glyphs,
            Choice(replaceDrawn));
  accept();
}
