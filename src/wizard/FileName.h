#pragma once

#include <QWidget>
#include <array>
#include <utility>

#include "Final.h"
#include "FontDocument.h"
#include "FontFiles.h"

class QCheckBox;
class QFrame;
class TGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TPathLabel;
class TSpinEdit;

// The setup page, a form over the font document: its fields show the file
// name, the code range and the header commands, and every edit goes into the
// document. Its buttons open a font's file, fill the range from a font and
// send a saved font, each through the document; Next hands over to the
// window, which runs the pass.
class TfrmFileName : public QWidget {
  Q_OBJECT

 public:
  // spooler: where "Отправить…" sends the font; without one it sends nothing.
  TfrmFileName(TFontDocument& document, TFontFiles& files, TSpoolerSource spooler,
               QWidget* parent = nullptr);

  // Shows the document as it is now: after it was opened or brought back.
  void ShowDocument();
  // The first control gets the focus, as when the page is first shown.
  void FocusFirst();

 signals:
  // Next was pressed and the file may be written: the window starts a pass.
  void NextClicked();
  void ExitClicked();
  // The document changed through the page: a field, opening or filling.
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
  void cbHeaderClick();
  void UpdateNextEnabled();
  std::array<std::pair<QCheckBox*, bool HeaderOptions::*>, 5> HeaderBoxes() const;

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

  TFontDocument& Document;
  TFontFiles& Files;
  TSpoolerSource Spooler;
};
