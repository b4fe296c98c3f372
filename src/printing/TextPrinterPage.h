#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "PrintQueues.h"
#include "Spooler.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Принтер для текстов…": makes a print queue that prints text files with the
// font, as dotfont --add-printer does. The device comes from the print
// service's list, or its address is typed; the paper may be a continuous
// form; the font is the one just saved, or another; the glyphs for what
// neither the font nor the printer has come from an installed family or a
// bitmap font file, as --glyphs-from says. The page says what it did and
// stays open; a failure is shown.
class TfrmTextPrinter : public QDialog {
  Q_OBJECT

 public:
  TfrmTextPrinter(std::string fontFile, TSpooler& spooler, QWidget* parent = nullptr);

  // The device URI as chosen or typed.
  std::string DeviceUri() const;
  // Asks the print service for its devices anew.
  void FillDevices();
  // Whether a queue was made or updated while the page was open.
  bool MadeQueue() const { return Made; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void bCreateClick();
  void bFontFileClick();
  void bGlyphsFileClick();
  void ShowDevices(const std::vector<TDevice>& devices, const QString& reason);

  QLabel* Label1;
  QLabel* lName;
  QLineEdit* editName;
  QLabel* lDevice;
  QComboBox* comboDevice;
  QLabel* lDeviceHint;
  QLabel* lPaper;
  QComboBox* comboPaper;
  QLabel* lFontFile;
  QLineEdit* editFontFile;
  QPushButton* bFontFile;
  QLabel* lGlyphs;
  QComboBox* comboGlyphs;
  QPushButton* bGlyphsFile;
  QCheckBox* cbDefault;
  QLabel* lStatus;
  QPushButton* bCreate;
  QPushButton* bClose;

  TSpooler& Spooler;
  bool DevicesFilled = false;
  bool Made = false;
};
