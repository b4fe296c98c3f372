/*
 * Builds a dialog that sends one saved font file to a printer picked from a list, and keeps the
 * job that came of it. The constructor lays out the widgets and fills the list from the spooler; a
 * click on bSend copies the choice and hands SendDownloadFont to a background run. Its result is
 * stored before the dialog closes as accepted, so SentJob has a real job only after acceptance.
 */
#include "SendPage.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <optional>

#include "Background.h"
#include "Guard.h"
#include "PrinterCombo.h"
#include "SendFont.h"

TfrmSend::TfrmSend(std::string fileName, TSpooler& spooler, QWidget* parent)
    : QDialog(parent), FileName(std::move(fileName)), Spooler(spooler) {
  setObjectName("frmSend");
  setWindowTitle(tr("Отправить шрифт на принтер"));

  // The name is relative to the current directory; show where the file really is.
  const QString path = QFileInfo(QString::fromStdString(FileName)).absoluteFilePath();
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  Label1->setTextFormat(Qt::PlainText);
  // A zero-width space after each slash lets a long path wrap between folders.
  Label1->setText(tr("Файл шрифта %1 будет отправлен на принтер без пробной строки.")
                      .arg(QString(path).replace('/', QStringLiteral("/\u200B"))));
  lPrinter = new QLabel(tr("Принтер:"), this);
  lPrinter->setObjectName("lPrinter");
  comboPrinter = new TPrinterCombo(this);
  lPrinter->setBuddy(comboPrinter);
  bSend = new QPushButton(tr("Отправить"), this);
  bSend->setObjectName("bSend");
  bSend->setDefault(true);
  bCancel = new QPushButton(tr("Отмена"), this);
  bCancel->setObjectName("bCancel");

  auto* printer = new QHBoxLayout;
  printer->addWidget(lPrinter);
  printer->addWidget(comboPrinter, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bCancel);
  buttons->addWidget(bSend);
  auto* page = new QVBoxLayout(this);
  // Ties the dialog to its layout's size hint, so the user cannot resize it.
  page->setSizeConstraint(QLayout::SetFixedSize);
  page->addWidget(Label1);
  page->addLayout(printer);
  page->addSpacing(page->spacing());
  page->addLayout(buttons);
  setTabOrder(comboPrinter, bSend);
  setTabOrder(bSend, bCancel);

  connect(bSend, &QPushButton::clicked, this, Guarded([this] { bSendClick(); }));
  connect(bCancel, &QPushButton::clicked, this, &TfrmSend::reject);

  comboPrinter->Fill(Spooler.GetPrinterList());
}

void TfrmSend::bSendClick() {
  // The background work captures the spooler by reference and the strings by value, not the
  // dialog, so it reads no widget or member from another thread. The spooler must outlive the job.
  TSpooler& spooler = Spooler;
  const std::string printer = comboPrinter->Printer();
  const std::string fileName = FileName;
  // Stays off while the job runs, so a second click cannot send the font twice.
  bSend->setEnabled(false);
  setCursor(Qt::BusyCursor);
  RunInBackground<TRawJob>(
      this,
      [&spooler, printer, fileName] {
        // With no line, the job holds the font file's bytes alone.
        return SendDownloadFont(spooler, printer, fileName, std::nullopt);
      },
      [this](const TRawJob& job) {
        Job = job;
        accept();
      },
      [this] {
        unsetCursor();
        bSend->setEnabled(true);
      });
}
