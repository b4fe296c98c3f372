#pragma once

#include <QDialog>
#include <string>

#include "RawPrinting.h"
#include "Spooler.h"

class QLabel;
class QPushButton;
class TPrinterCombo;

// Asks for the printer and sends a saved font to it alone, without a pass:
// the printer forgets download characters when it is switched off. Closes
// accepted once the job went through; a failure is shown and the page stays.
class TfrmSend : public QDialog {
  Q_OBJECT

 public:
  TfrmSend(std::string fileName, TSpooler& spooler, QWidget* parent = nullptr);

  // The job that went through.
  const TRawJob& SentJob() const { return Job; }

 private:
  void bSendClick();

  QLabel* Label1;
  QLabel* lPrinter;
  TPrinterCombo* comboPrinter;
  QPushButton* bSend;
  QPushButton* bCancel;

  std::string FileName;
  TSpooler& Spooler;
  TRawJob Job;
};
