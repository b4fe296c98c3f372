#pragma once

#include <QWidget>
#include <array>
#include <string>
#include <utility>

#include "Final.h"
#include "SymbolList.h"
#include "WizardPass.h"

class QCheckBox;
class QFrame;
class TGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TPathLabel;
class TSpinEdit;

// The setup page: the file name, the code range and the header commands;
// opening a font, filling the range from a font, and sending a saved font.
// Its Next hands over to the window, which runs the pass.
class TfrmFileName : public QWidget {
  Q_OBJECT

 public:
  // symbols: the character set, which opening and filling change; pass: asks
  // about unsaved drawings before they would be lost.
  TfrmFileName(TSymbolList& symbols, TWizardPass& pass, QWidget* parent = nullptr);

  // Where "Отправить…" sends the font; without a spooler it sends nothing.
  void SetSpooler(TfrmFinal::TSpoolerSource spooler) { Spooler = std::move(spooler); }

  TPassInputs PassInputs() const;
  // Shows a font's inputs: its file name (bytes as the file system takes
  // them), its range and header commands.
  void SetPassInputs(const TPassInputs& inputs);

  // Reads a download file into the page and the character set: its name,
  // range, header commands and drawings. A file that cannot be read raises
  // EFontReadError and changes nothing; so does "Отмена" to the question
  // about unsaved drawings. Answers whether the font was opened.
  bool OpenFontFile(const std::string& fileName);
  // Opens the font last saved or opened, if it is still there; nothing
  // changes when it is not.
  void OpenLastFont();
  // The drawings now belong to this file: restored, or (remember) opened or
  // saved, which the next start begins with.
  void SetCurrentFont(const std::string& fileName, bool remember);

  // The first control gets the focus, as when the page is first shown.
  void FocusFirst();

 signals:
  // Next was pressed and the range is ordered: the window starts a pass.
  void NextClicked();
  void ExitClicked();
  // An input, or the character set through opening or filling, changed.
  void FontChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateFields(QVBoxLayout& page);
  void CreateHeaderBoxes(QVBoxLayout& page);
  void CreateButtons(QVBoxLayout& page);

  void bOkClick();
  void bOpenClick();
  void bFromFontClick();
  void bSendClick();
  void editFileNameChange();
  void seditFirstCodeChange();
  void seditLastCodeChange();
  void UpdateNextEnabled();
  std::array<std::pair<QCheckBox*, bool HeaderOptions::*>, 5> HeaderBoxes() const;
  std::string SaveFileName() const;
  // Before a pass on another font's existing file: open it, replace it, or stay.
  bool MayUseFile(const std::string& fileName);

  QLabel* Label1;
  QFrame* Bevel1;
  QLabel* Label2;
  QLineEdit* editFileName;
  QLabel* Label3;
  TSpinEdit* seditFirstCode;
  QLabel* Label4;
  TSpinEdit* seditLastCode;
  QLabel* lRangeError;
  TGroupBox* GroupBox1;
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
  TPathLabel* lStatus;

  TSymbolList& SymbolList;
  TWizardPass& Pass;
  TfrmFinal::TSpoolerSource Spooler;
  // The opened file's name byte for byte, which the field may show only decoded.
  std::string OpenedFileName;
  // The file the drawings belong to, if any: opened, restored or saved.
  std::string CurrentFont;
};
