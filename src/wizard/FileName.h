#pragma once

#include <QWidget>
#include <array>
#include <utility>

#include "Final.h"
#include "FontDocument.h"
#include "FontFiles.h"

class QCheckBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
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
  QLayout* CreateFields();
  QWidget* CreateHeaderBoxes();
  QLayout* CreateButtons();

  void bOkClick();
  void bOpenClick();
  void bFromFontClick();
  void bSendClick();
  void editFileNameChange();
  // Both spin edits' change.
  void seditLastCodeChange();
  void cbHeaderClick();
  void UpdateNextEnabled();

  QLineEdit* editFileName;
  TSpinEdit* seditFirstCode;
  TSpinEdit* seditLastCode;
  QLabel* lRangeError;
  // Each header command's check box (cb1, cb5, cb2, cb3, cb4), with the option it sets.
  std::array<std::pair<QCheckBox*, bool HeaderOptions::*>, 5> HeaderBoxes{};
  QPushButton* bOk;
  QPushButton* bFromFont;
  QPushButton* bSend;
  // Which printer took the font that "Отправить…" sent, and the job.
  TPathLabel* lStatus;

  TFontDocument& Document;
  TFontFiles& Files;
  TSpoolerSource Spooler;
};
