#pragma once

#include <QDialog>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "Final.h"
#include "ModalResult.h"
#include "RecoveryKeeper.h"
#include "SpinEdit.h"
#include "Symbol.h"
#include "SymbolList.h"
#include "WizardPass.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// While a page is shown: keeps its Next at a point of the screen, also when
// the page changes size as it shows.
class TNextInPlace : public QObject {
 public:
  TNextInPlace(QDialog& page, QPushButton& next, QPoint nextAt, QPoint frame);
  ~TNextInPlace() override;
  TNextInPlace(const TNextInPlace&) = delete;
  TNextInPlace& operator=(const TNextInPlace&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();

  QDialog& Page;
  QPushButton& Next;
  QPoint NextAt;
  QPoint Frame;
};

// The setup page and main window: the file name, the code range and the
// header commands; its Next button runs a wizard pass.
class TfrmFileName : public QDialog,
                     private TWizardPages,
                     private TSymbolPageHost,
                     public TTestPrintSource {
  Q_OBJECT

 public:
  explicit TfrmFileName(THandlerGuard guard = {}, QWidget* parent = nullptr);

  // Build the pages the wizard pass shows, each when the pass first needs it;
  // what they return outlives this page's passes.
  using TSymbolPageFactory = std::function<TfrmSymbol&()>;
  using TFinalPageFactory = std::function<TfrmFinal&()>;
  void SetPages(TSymbolPageFactory symbolPage, TFinalPageFactory finalPage);
  // Pages that are built already.
  void SetPages(TfrmSymbol& symbolPage, TfrmFinal& finalPage);
  // Where "Отправить…" sends the font; without a spooler it sends nothing.
  void SetSpooler(TfrmFinal::TSpoolerSource spooler) { Spooler = std::move(spooler); }
  void SetSpooler(TSpooler& spooler) {
    Spooler = [&spooler]() -> TSpooler& { return spooler; };
  }

  TPassInputs PassInputs() const;

  // Reads a download file into the page: its name, range, header commands and
  // drawings. A file that cannot be read raises EFontReadError and changes nothing.
  void OpenFontFile(const std::string& fileName);

  // Offers back, one at a time and newest first, the drawings that a program
  // which died left in this folder; from then on keeps a recovery copy there
  // while there are unsaved drawings.
  void KeepRecoveryCopies(const std::filesystem::path& folder);

  std::string TestPrintFileName() const override;
  int TestPrintFirstCode() const override;
  int TestPrintLastCode() const override;

  QLabel* Label1;
  QFrame* Bevel1;
  QLabel* Label2;
  QLineEdit* editFileName;
  QLabel* Label3;
  TSpinEdit* seditFirstCode;
  QLabel* Label4;
  TSpinEdit* seditLastCode;
  QLabel* lRangeError;
  QGroupBox* GroupBox1;
  QCheckBox* cb1;
  QCheckBox* cb5;
  QCheckBox* cb2;
  QCheckBox* cb3;
  QCheckBox* cb4;
  QPushButton* bOk;
  QPushButton* bExit;
  QPushButton* bOpen;
  QPushButton* bFromFont;
  QPushButton* bSend;
  // Which printer took the font that "Отправить…" sent, and the job.
  QLabel* lStatus;

  TSymbolList SymbolList;

 signals:
  // The page was closed: the application ends.
  void Closed();

 public slots:
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void bOkClick();
  void bExitClick();
  void bOpenClick();
  void bFromFontClick();
  void bSendClick();
  void editFileNameChange();
  void seditLastCodeChange();
  void UpdateNextEnabled();
  std::array<std::pair<QCheckBox*, bool HeaderOptions::*>, 5> HeaderBoxes() const;
  std::string SaveFileName() const;
  TfrmSymbol& SymbolPage();
  TfrmFinal& FinalPage();

  void HideSetupPage() override;
  void ShowSetupPage() override;
  void CloseSetupPage() override;
  void SetCodeCaption(const std::string& caption) override;
  void SetCurrSymbol(TESymbol& symbol) override;
  void SetNeighbours(std::vector<TESymbol> before, std::vector<TESymbol> after) override;
  void SetRange(const TSymbolList& symbols) override;
  int ShowSymbolPage() override;
  int RequestedCode() override;
  int ShowFinalPage() override;
  void ShowError(const std::string& message) override;
  int AskSaveChanges(const std::string& fileName, const std::vector<int>& outsideRange) override;
  void FontSaved() override;
  void ChangesDropped() override;

  void ConnectRecovery();
  TRecoveryCopy RecoveryFont() const;
  void RecoveryChanged();
  bool AskRestore(const TRecoveryCopy& copy);
  void RestoreRecoveryCopy(const TFoundCopy& found);

  void SaveAll() override;
  bool HasUnsavedChanges() const override;

  // Shows a page where the last one was, its Next where the last Next was.
  int ShowInPlace(QDialog& page, QPushButton& next);
  void Leave(const QDialog& page, const QPushButton& next);

  THandlerGuard Guard;
  TSymbolPageFactory MakeSymbolPage;
  TFinalPageFactory MakeFinalPage;
  TfrmSymbol* frmSymbol = nullptr;
  TfrmFinal* frmFinal = nullptr;
  TfrmFinal::TSpoolerSource Spooler;
  std::unique_ptr<TRecoveryKeeper> Recovery;
  // The pass is over and closes the page: there is nothing left to ask.
  bool PassEnded = false;
  // The opened file's name byte for byte, which the field may show only decoded.
  std::string OpenedFileName;
  TPassInputs Pass;
  // Where the last page shown had its Next, on the screen; none before the first.
  std::optional<QPoint> LastNext;
  QPoint LastFrame;  // from the window's outer corner to its inner one
};
