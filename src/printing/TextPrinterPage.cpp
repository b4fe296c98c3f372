/*
 * Runs the dialog that sets up a text print queue. The constructor builds the fields, the first
 * show starts a device search whose result fills comboDevice, and bCreate hands the field values
 * to AddTextPrinter. The search and the creation both go through RunInBackground with a piece of
 * work that uses the spooler but no widgets, a handler that shows its result, and a last step that
 * restores the cursor and bCreate. The button is disabled while either is under way. List entries
 * keep the value the program needs as item data beside the text shown, and DeviceUri tells a
 * chosen device from typed text.
 */
#include "TextPrinterPage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "Background.h"
#include "BitmapDots.h"
#include "Controls.h"
#include "FontDots.h"
#include "Guard.h"
#include "TextPrinter.h"

namespace {

// A queue's name from the font's: the file name without its extension, when
// the print service would take it.
QString QueueNameFor(const std::string& fontFile) {
  // Only the last extension goes: "draft.v2.bin" gives "draft.v2", which passes the check below
  // because dots are allowed.
  const QString base = QFileInfo(QString::fromStdString(fontFile)).completeBaseName();
  for (const QChar c : base) {
    // The code limit is needed because isLetterOrNumber also accepts letters outside ASCII, such
    // as Cyrillic. One unfit character rejects the whole name instead of being dropped: "my
    // font.bin" gives "dotfont".
    if (c.unicode() > 0x7E || !(c.isLetterOrNumber() || c == '-' || c == '_' || c == '.')) {
      return QStringLiteral("dotfont");
    }
  }
  // An empty base passes the loop unchecked; it comes from an empty path or a name such as ".bin".
  return base.isEmpty() ? QStringLiteral("dotfont") : base;
}

}  // namespace

// The spooler is kept by reference and used by background work, so it must outlive both the dialog
// and that work. The widgets are children of the dialog, which deletes them.
TfrmTextPrinter::TfrmTextPrinter(std::string fontFile, TSpooler& spooler, QWidget* parent)
    : QDialog(parent), Spooler(spooler) {
  setObjectName("frmTextPrinter");
  setWindowTitle(tr("Принтер для текстов"));

  Label1 = new QLabel(
      tr("Принтер для текстов печатает текстовые файлы (lp -d ИМЯ файл.txt) в текстовом режиме "
         "этим шрифтом: шрифт уходит на принтер перед каждым текстом. Документы PDF и другие он "
         "печатает графикой."),
      this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  Label1->setTextFormat(Qt::PlainText);

  lName = MakeLabel(this, "lName", tr("&Имя принтера:"));
  // The name is derived once, here; choosing another font file later leaves it alone.
  editName = new QLineEdit(QueueNameFor(fontFile), this);
  editName->setObjectName("editName");
  lName->setBuddy(editName);

  lDevice = MakeLabel(this, "lDevice", tr("&Устройство:"));
  comboDevice = new QComboBox(this);
  comboDevice->setObjectName("comboDevice");
  // A network printer's address is typed, e.g. socket://192.168.1.20:9100.
  comboDevice->setEditable(true);
  // Otherwise Enter would add the typed text as an item without data, and DeviceUri, finding that
  // the text matches the item, would return an empty string.
  comboDevice->setInsertPolicy(QComboBox::NoInsert);
  comboDevice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  comboDevice->setMinimumContentsLength(40);
  comboDevice->lineEdit()->setPlaceholderText(tr("адрес или устройство, например 192.168.1.20"));
  lDevice->setBuddy(comboDevice);
  // A device's name comes first in its line; the field shows that end of it.
  connect(comboDevice, &QComboBox::currentIndexChanged, this,
          [this] { comboDevice->lineEdit()->setCursorPosition(0); });
  lDeviceHint =
      MakeNote(this, "lDeviceHint",
               tr("Сетевой принтер: его адрес (192.168.1.20 или socket://192.168.1.20:9100). "
                  "Принтер на USB: устройство из списка."));

  lPaper = MakeLabel(this, "lPaper", tr("&Бумага:"));
  comboPaper = new QComboBox(this);
  comboPaper->setObjectName("comboPaper");
  for (const TPaperChoice& paper : TextPrinterPapers()) {
    // The translated name is shown, while the PPD choice travels as item data, which bCreateClick
    // reads.
    comboPaper->addItem(QString::fromStdString(paper.Text), QString::fromStdString(paper.Name));
  }
  lPaper->setBuddy(comboPaper);

  lFontFile = MakeLabel(this, "lFontFile", tr("&Файл шрифта:"));
  editFontFile = new QLineEdit(QString::fromStdString(fontFile), this);
  editFontFile->setObjectName("editFontFile");
  lFontFile->setBuddy(editFontFile);
  bFontFile = MakeButton(this, "bFontFile", tr("&Обзор…"));

  lGlyphs = MakeLabel(this, "lGlyphs", tr("&Прочие символы из:"));
  comboGlyphs = new QComboBox(this);
  comboGlyphs->setObjectName("comboGlyphs");
  // A bitmap font file's name is typed or browsed for, as --glyphs-from takes it.
  comboGlyphs->setEditable(true);
  comboGlyphs->setInsertPolicy(QComboBox::NoInsert);
  comboGlyphs->addItems(QFontDatabase::families());
  // Set after the families are added, since filling an empty combo box selects its first item. The
  // field is editable, so the name stands even when no such family is listed.
  comboGlyphs->setCurrentText(DefaultGlyphSource);
  comboGlyphs->setToolTip(
      tr("Глифы для символов, которых нет ни в шрифте, ни в принтере: установленный шрифт или "
         "файл шрифта PSF или BDF"));
  lGlyphs->setBuddy(comboGlyphs);
  bGlyphsFile = MakeButton(this, "bGlyphsFile", tr("Ф&айл…"));

  cbDefault = MakeCheckBox(this, "cbDefault", tr("&Сделать принтером по умолчанию"));

  lStatus = MakeNote(this, "lStatus");
  lStatus->setTextFormat(Qt::PlainText);
  lStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The device search starts as the dialog shows; the line for its status is
  // there from the start, so the dialog does not grow under the pointer.
  lStatus->setText(tr("Поиск устройств…"));
  // Measured with the text in place, so the line keeps its height after clear().
  lStatus->setMinimumHeight(lStatus->sizeHint().height());

  bCreate = MakeButton(this, "bCreate", tr("Со&здать"));
  bCreate->setDefault(true);
  bClose = MakeButton(this, "bClose", tr("За&крыть"));

  auto* fields = new QGridLayout;
  fields->addWidget(lName, 0, 0);
  fields->addWidget(editName, 0, 1, 1, 2);
  fields->addWidget(lDevice, 1, 0);
  fields->addWidget(comboDevice, 1, 1, 1, 2);
  fields->addWidget(lDeviceHint, 2, 1, 1, 2);
  fields->addWidget(lPaper, 3, 0);
  fields->addWidget(comboPaper, 3, 1, 1, 2);
  fields->addWidget(lFontFile, 4, 0);
  fields->addWidget(editFontFile, 4, 1);
  fields->addWidget(bFontFile, 4, 2);
  fields->addWidget(lGlyphs, 5, 0);
  fields->addWidget(comboGlyphs, 5, 1);
  fields->addWidget(bGlyphsFile, 5, 2);
  fields->addWidget(cbDefault, 6, 1, 1, 2);
  auto* page = new QVBoxLayout(this);
  page->setSizeConstraint(QLayout::SetFixedSize);
  page->addWidget(Label1);
  page->addLayout(fields);
  page->addWidget(lStatus);
  page->addSpacing(page->spacing());
  page->addLayout(ButtonRow({}, {bClose, bCreate}));
  KeepTitleWhole(this, page);
  SetTabOrder({editName, comboDevice, comboPaper, editFontFile, bFontFile, comboGlyphs, bGlyphsFile,
               cbDefault, bCreate, bClose});

  connect(bCreate, &QPushButton::clicked, this, Guarded([this] { bCreateClick(); }));
  connect(bFontFile, &QPushButton::clicked, this, Guarded([this] { bFontFileClick(); }));
  connect(bGlyphsFile, &QPushButton::clicked, this, Guarded([this] { bGlyphsFileClick(); }));
  // Closing gives the rejected result even after a queue was made; MadeQueue() is what tells the
  // caller.
  connect(bClose, &QPushButton::clicked, this, &TfrmTextPrinter::reject);
}

std::string TfrmTextPrinter::DeviceUri() const {
  // A device of the list shows its description; a typed one is its URI.
  const int index = comboDevice->currentIndex();
  if (index >= 0 && comboDevice->currentText() == comboDevice->itemText(index)) {
    return comboDevice->itemData(index).toString().toStdString();
  }
  return comboDevice->currentText().trimmed().toStdString();
}

void TfrmTextPrinter::FillDevices() {
  lStatus->setText(tr("Поиск устройств…"));
  setCursor(Qt::BusyCursor);
  bCreate->setEnabled(false);
  // The backends take some seconds: the page stays usable meanwhile.
  struct TFound {
    std::vector<TDevice> Devices;
    QString Reason;
  };
  // The work captures the spooler itself, not the dialog; the reference stays good after this
  // function returns.
  TSpooler& spooler = Spooler;
  RunInBackground<TFound>(
      this,
      [&spooler] {
        TFound found;
        if (TPrintQueues* queues = spooler.Queues(); queues == nullptr) {
          found.Reason = QString::fromStdString(spooler.LastErrorText());
        } else {
          found.Devices = queues->GetDevices();
          // An empty list with an empty reason means that nothing was found, not that the call
          // failed; ShowDevices words the two differently. The reason is read here, on the thread
          // that made the call, since errors may be kept per thread.
          if (found.Devices.empty()) found.Reason = QString::fromStdString(queues->LastErrorText());
        }
        return found;
      },
      [this](const TFound& found) { ShowDevices(found.Devices, found.Reason); },
      [this] {
        unsetCursor();
        bCreate->setEnabled(true);
      });
}

void TfrmTextPrinter::ShowDevices(const std::vector<TDevice>& devices, const QString& reason) {
  // Read before clear(), which empties the edit field as well.
  const QString typed = comboDevice->currentText();
  comboDevice->clear();
  const std::vector<TDevice> offered = TextPrinterDevices(devices);
  for (const TDevice& device : offered) {
    const QString uri = QString::fromStdString(device.Uri);
    const QString info = QString::fromStdString(device.Info);
    comboDevice->addItem(info.isEmpty() || info == uri ? uri : tr("%1 — %2").arg(info, uri), uri);
  }
  // The list shows each device whole, however narrow the field.
  comboDevice->view()->setMinimumWidth(
      comboDevice->view()->sizeHintForColumn(0) +
      comboDevice->view()->verticalScrollBar()->sizeHint().width());
  // What the user typed while the list was read stays.
  if (const int index = comboDevice->findText(typed); index >= 0) {
    // With nothing typed, neither branch runs and the first device, selected by Qt as the list
    // filled, stays chosen.
    comboDevice->setCurrentIndex(index);
  } else if (!typed.isEmpty()) {
    comboDevice->setEditText(typed);
  }
  if (!reason.isEmpty()) {
    lStatus->setText(tr("Список устройств не получен: %1").arg(reason));
  } else if (offered.empty()) {
    lStatus->setText(tr("Служба печати не нашла принтеров: введите адрес сетевого принтера."));
  } else {
    lStatus->clear();
  }
}

void TfrmTextPrinter::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can be shown more than once; only the first show starts a search.
  if (DevicesFilled) return;
  DevicesFilled = true;
  // Deferred to the event loop, so that the show event is finished before the search begins.
  QTimer::singleShot(0, this, Guarded([this] { FillDevices(); }));
}

void TfrmTextPrinter::bCreateClick() {
  lStatus->clear();
  // The fields are copied here, on the window's thread, because the work must not touch widgets.
  // Share and Replace keep their false defaults, so a queue of the same name that dotfont did not
  // make is refused.
  TTextPrinter printer;
  printer.Name = editName->text().trimmed().toStdString();
  printer.DeviceUri = DeviceUri();
  printer.FontFile = editFontFile->text().toStdString();
  printer.Paper = comboPaper->currentData().toString().toStdString();
  printer.MakeDefault = cbDefault->isChecked();
  printer.GlyphSource = comboGlyphs->currentText().trimmed().toStdString();
  TSpooler& spooler = Spooler;
  bCreate->setEnabled(false);
  setCursor(Qt::BusyCursor);
  RunInBackground<std::string>(
      this,
      [&spooler, printer]() mutable {
        const std::string source = printer.GlyphSource;
        // The bank is not made here but when the maker is called, still off the window's thread.
        // The maker holds its own copy of the source name, and the lambda is mutable because it
        // assigns to its captured printer.
        printer.Glyphs = [source] { return MakeGlyphBank(GlyphSource(source, InstalledFontDots)); };
        return AddTextPrinter(spooler, printer);
      },
      [this](const std::string& done) {
        // Stays set if a later attempt fails: the page remains open, and a queue has been made
        // already.
        Made = true;
        lStatus->setText(QString::fromStdString(done));
      },
      [this] {
        unsetCursor();
        bCreate->setEnabled(true);
      });
}

void TfrmTextPrinter::bGlyphsFileClick() {
  const QString file = QFileDialog::getOpenFileName(
      this, tr("Файл шрифта с глифами"), QStringLiteral("/usr/share/consolefonts"),
      tr("Растровые шрифты (*.psf *.psfu *.psf.gz *.psfu.gz *.bdf *.bdf.gz);;Все файлы (*)"));
  // A cancelled file dialog returns an empty name, and the present choice is kept.
  if (!file.isEmpty()) comboGlyphs->setCurrentText(file);
}

void TfrmTextPrinter::bFontFileClick() {
  const QString file = QFileDialog::getOpenFileName(this, tr("Файл шрифта"), editFontFile->text());
  if (!file.isEmpty()) editFontFile->setText(file);
}
