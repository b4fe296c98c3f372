#pragma once

#include <QWidget>
#include <optional>
#include <string>

#include "FontDocument.h"
#include "FontReader.h"
#include "GlyphBank.h"
#include "Spooler.h"

class QLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TPathLabel;
class TPrinterCombo;
class TTestLineView;

// The final page: finish, go back, or print a test line of the document's
// characters, or of a text of the user's, on the printer of the user's choice.
class TfrmFinal : public QWidget {
  Q_OBJECT

 public:
  TfrmFinal(TSpoolerSource spooler, const TFontDocument& document, QWidget* parent = nullptr);

  // The document's file just saved, and the codes of its range that the test
  // line prints; read from the file now, as the test print sends it.
  void ShowSavedFont();
  // Each showing starts on Finish.
  void FocusFirst();

 signals:
  void FinishClicked();
  void BackClicked();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLayout* CreatePrinting();
  void CreatePreview(QVBoxLayout& page);
  void bPrintClick();
  void bTextPrinterClick();
  void editSampleTextChange();
  void ShowPreview();
  void EnablePrint();
  std::string TestLineCodes() const;

  TPathLabel* Label1;
  QPushButton* bOk;
  QPushButton* bPrint;
  TPrinterCombo* comboPrinter;
  QLineEdit* editSampleText;
  // Which printer took the last test print, and the job.
  TPathLabel* lStatus;
  // What the printer does instead of the drawn characters, or why there is no preview.
  QScrollArea* scrollNotice;
  QLabel* lNotice;
  QScrollArea* scrollTestLine;
  TTestLineView* imageTestLine;

  TSpoolerSource Spooler;
  const TFontDocument& Document;
  // The saved file as the page was shown, or why it could not be read.
  std::optional<TDownloadFont> ShownFont;
  QString ReadError;
  // Whether the sample text can be printed, and whether a line is being sent.
  bool Printable = false;
  bool Sending = false;
  // Where a sample text's characters that neither the font nor the printer
  // has come from, as a text queue's glyphs do; none without the family.
  TCharacterDots Glyphs;
};
