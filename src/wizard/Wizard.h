#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Final.h"
#include "FontDocument.h"
#include "FontFiles.h"
#include "RecoveryKeeper.h"
#include "WizardPass.h"

class QVBoxLayout;
class TfrmFileName;
class TfrmSymbol;

// The program's one window: it holds the font document, and shows the
// setup, drawing and final pages over it in turn, as the wizard pass says.
// Each button or key is one step of the pass; the window then shows where
// the pass stands. It takes the size of the page it shows, which keeps one
// size whatever it shows, and it never moves.
class TfrmWizard : public QDialog, private TPassHost, private TFontFilesHost {
  Q_OBJECT

 public:
  explicit TfrmWizard(TSpoolerSource spooler, QWidget* parent = nullptr);
  ~TfrmWizard() override;

  // dotfont FILE: opens a download file, as "Открыть…" does.
  void OpenFontFile(const std::string& fileName);

  // Offers back, one at a time and newest first, the drawings that a program
  // which died left in this folder; from then on keeps a recovery copy there
  // while there are unsaved drawings. Answers whether drawings came back.
  bool KeepRecoveryCopies(const std::filesystem::path& folder);
  // Opens the font last saved or opened, if it is still there.
  void OpenLastFont();

 signals:
  // The pass ended: the program closes.
  void Closed();

 public slots:
  // Esc: Exit, or Finish on the final page.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void frmFileNameNext();
  void frmSymbolSave();
  // A handler for a button or key: the step of the pass, then the page it leads to.
  std::function<void()> Stepping(void (TWizardPass::*step)());

  void ShowPage(QWidget* page);
  void KeepOnScreen();
  TfrmSymbol* SymbolPage();
  TfrmFinal* FinalPage();
  void ShowRecoveryNote(const QString& note);

  // Shows the page and the code that the pass stands at.
  void ShowPass();
  void ShowSymbolPage();
  void UpdateTitle();
  void FontChanged();

  void ShowError(const std::string& message) override;
  int AskSaveChanges(const std::string& fileName, const std::vector<int>& outsideRange) override;
  void FontSaved(const std::string& fileName) override;
  void ChangesDropped() override;

  TUseFile AskUseFile(const std::string& fileName, const std::string& notAFont) override;
  void RememberLastFont(const std::string& fileName) override;
  std::string LastFont() override;

  bool AskRestore(const TRecoveryCopy& copy);
  void RestoreRecoveryCopy(const TFoundCopy& found);

  TFontDocument Document;
  TWizardPass Pass;
  TFontFiles Files;
  TSpoolerSource Spooler;
  QVBoxLayout* Pages;
  TfrmFileName* frmFileName;
  QWidget* CurrentPage;
  TfrmSymbol* frmSymbol = nullptr;
  TfrmFinal* frmFinal = nullptr;
  QString RecoveryNote;
  std::unique_ptr<TRecoveryKeeper> Recovery;
  // The page and code shown last, so that a step that changes neither costs nothing.
  TWizardPage ShownPage = TWizardPage::Setup;
  int ShownCode = -1;
  // Where the next pass starts: the code on screen when restored drawings were copied.
  int ResumeCode = 0;
};
