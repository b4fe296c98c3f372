#pragma once

#include <QDialog>
#include <string>

#include "FontDocument.h"
#include "RawPrinting.h"
#include "Spooler.h"

class QLabel;
class QPushButton;
class TPrinterCombo;

// Asks for the printer and sends the document's saved font to it alone,
// without a pass: the printer forgets download characters when it is
// switched off. The file is read once, as the dialog opens: one that is no
// font raises EFontReadError before a printer is asked for. Closes accepted
// once the job went through; a failure is shown and the dialog stays.
class TfrmSend : public QDialog {
  Q_OBJECT

 public:
  TfrmSend(const TFontDocument& document, TSpoolerSource spooler, QWidget* parent = nullptr);

  // The job that went through.
  const TRawJob& SentJob() const { return Job; }

 private:
  void bSendClick();

  QLabel* Label1;
  QLabel* lPrinter;
  TPrinterCombo* comboPrinter;
  QPushButton* bSend;
  QPushButton* bCancel;

  // The file's bytes as read, which the send takes.
  std::string FontBytes;
  TSpoolerSource Spooler;
  TRawJob Job;
};
