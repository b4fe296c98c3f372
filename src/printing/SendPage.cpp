/*
 * Lets the user pick a printer and sends it a font's bytes as one raw job. Construction reads the
 * font, lays out the controls and fills the printer list; a click on bSend starts a background
 * task, which ends by storing the job and closing the dialog, or by making the button usable
 * again.
 */
#include "SendPage.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <optional>

#include "Background.h"
#include "Controls.h"
#include "Guard.h"
#include "PathLabel.h"
#include "PrinterCombo.h"
#include "SendFont.h"

// An unreadable font throws from the initializer list, before any control exists or the spooler is
// asked for.
TfrmSend::TfrmSend(const TFontDocument& document, TSpoolerSource spooler, QWidget* parent)
    : QDialog(parent),
      FontBytes(ReadFontFile(document.FileName()).Bytes),
      Spooler(std::move(spooler)) {
  setObjectName("frmSend");
  setWindowTitle(tr("Отправить шрифт на принтер"));

  Label1 = MakeNote(this, "Label1");
  Label1->setTextFormat(Qt::PlainText);
  // A zero-width space after each slash lets a long path wrap between folders.
  Label1->setText(
      tr("Файл шрифта %1 будет отправлен на принтер без пробной строки.")
          .arg(ShownAbsolutePath(document.FileName()).replace('/', QStringLiteral("/\u200B"))));
  lPrinter = MakeLabel(this, "lPrinter", tr("Принтер:"));
  comboPrinter = new TPrinterCombo(this);
  lPrinter->setBuddy(comboPrinter);
  bSend = MakeButton(this, "bSend", tr("Отправить"));
  bSend->setDefault(true);
  bCancel = MakeButton(this, "bCancel", tr("Отмена"));

  auto* printer = new QHBoxLayout;
  printer->addWidget(lPrinter);
  printer->addWidget(comboPrinter, 1);
  auto* page = new QVBoxLayout(this);
  page->setSizeConstraint(QLayout::SetFixedSize);
  page->addWidget(Label1);
  page->addLayout(printer);
  page->addSpacing(page->spacing());
  page->addLayout(ButtonRow({}, {bCancel, bSend}));
  KeepTitleWhole(this, page);
  SetTabOrder({comboPrinter, bSend, bCancel});

  connect(bSend, &QPushButton::clicked, this, Guarded([this] { bSendClick(); }));
  connect(bCancel, &QPushButton::clicked, this, &TfrmSend::reject);

  comboPrinter->Fill(Spooler().GetPrinterList());
}

void TfrmSend::bSendClick() {
  TSpooler& spooler = Spooler();
  // Empty when there is nothing to choose; SendFontBytes then tries the current printer and throws
  // if there is none.
  const std::string printer = comboPrinter->Printer();
  bSend->setEnabled(false);
  setCursor(Qt::BusyCursor);
  // The sending lambda holds copies of the name and bytes and no pointer to the dialog, so it
  // touches no widget.
  RunInBackground<TRawJob>(
      this,
      [&spooler, printer, bytes = FontBytes] {
        return SendFontBytes(spooler, printer, bytes, std::nullopt);
      },
      [this](const TRawJob& job) {
        // Set before accept, so that SentJob is filled in once the dialog closes.
        Job = job;
        accept();
      },
      [this] {
        unsetCursor();
        bSend->setEnabled(true);
      });
}
