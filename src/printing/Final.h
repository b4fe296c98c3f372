#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include <functional>

#include "FontReader.h"
#include "ModalResult.h"
#include "SendFont.h"
#include "Spooler.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class TPrinterCombo;
class TTestLineView;

// Where the test print finds the saved font and the codes it defines.
class TTestPrintSource {
 public:
  virtual ~TTestPrintSource() = default;
  virtual std::string TestPrintFileName() const = 0;
  virtual int TestPrintFirstCode() const = 0;
  virtual int TestPrintLastCode() const = 0;
};

// The final page: finish, go back, or print a test line of the new
// characters, or of a text of the user's, on the printer of the user's choice.
class TfrmFinal : public QDialog {
  Q_OBJECT

 public:
  // The spooler is asked for at each print, so that it may be loaded with the first.
  using TSpoolerSource = std::function<TSpooler&()>;
  TfrmFinal(const TTestPrintSource& source, TSpoolerSource spooler, THandlerGuard guard = {},
            QWidget* parent = nullptr);
  TfrmFinal(const TTestPrintSource& source, TSpooler& spooler, THandlerGuard guard = {},
            QWidget* parent = nullptr);

  QLabel* Label1;
  QFrame* Bevel1;
  QPushButton* bOk;
  QPushButton* bPrint;
  QPushButton* Button1;
  QLabel* lPrinter;
  TPrinterCombo* comboPrinter;
  QLabel* lSampleText;
  QLineEdit* editSampleText;
  // Which printer took the last test print, and the job.
  QLabel* lStatus;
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
  void editSampleTextChange();
  void ShowSavedFile();
  void ShowTestLine();
  void ShowPreview();
  std::string TestLineCodes() const;

  const TTestPrintSource& Source;
  TSpoolerSource Spooler;
  THandlerGuard Guard;
  // The saved file as the page was shown, or why it could not be read.
  std::optional<TDownloadFont> ShownFont;
  QString ReadError;
};
