#pragma once

#include <QDialog>
#include <stdexcept>
#include <string>

#include "ModalResult.h"
#include "Spooler.h"

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class TTestLineView;

// Where the test print finds the saved font and the codes it defines.
class TTestPrintSource {
 public:
  virtual ~TTestPrintSource() = default;
  virtual std::string TestPrintFileName() const = 0;
  virtual int TestPrintFirstCode() const = 0;
  virtual int TestPrintLastCode() const = 0;
};

// No printer to send the test line to.
class ENoPrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The final page: finish, go back, or print a test line of the new characters.
class TfrmFinal : public QDialog {
  Q_OBJECT

 public:
  TfrmFinal(const TTestPrintSource& source, TSpooler& spooler, THandlerGuard guard = {},
            QWidget* parent = nullptr);

  QLabel* Label1;
  QFrame* Bevel1;
  QPushButton* bOk;
  QPushButton* bPrint;
  QPushButton* Button1;
  // What the printer does instead of the drawn characters, or why there is no preview.
  QLabel* lNotice;
  QScrollArea* scrollTestLine;
  TTestLineView* imageTestLine;
  QLabel* lLegend;

 public slots:
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void bPrintClick();
  void ShowSavedFile();
  void ShowTestLine();

  const TTestPrintSource& Source;
  TSpooler& Spooler;
  THandlerGuard Guard;
};
