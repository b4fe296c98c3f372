#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "BitmapFont.h"
#include "FillRange.h"
#include "FontDocument.h"
#include "GlyphTable.h"
#include "PrintableDots.h"
#include "SymbolList.h"

class QCheckBox;
class QFontComboBox;
class QGridLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;

// Fills the characters of the document's range with the letters of an
// installed font or of a bitmap font file. "Заполнить" and "Заполнить все"
// put them into the document and close the dialog accepted: "Заполнить"
// leaves drawn characters alone. A character the font lacks changes nothing.
// Codes left to the printer stay so and are not filled; the pseudographics
// box decides that for 176..223.
class TfrmFontFill : public QDialog {
  Q_OBJECT

 public:
  // document: its range must be in order.
  explicit TfrmFontFill(TFontDocument& document, QWidget* parent = nullptr);

  // Makes the bitmap font file the source of the fill; a file that is not
  // one is refused, saying why under the file's line, and the source stays
  // as it was. Answers whether the file is now the source.
  bool UseFontFile(const QString& fileName);

 public slots:
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The codes of the range to fill whose characters the chosen font lacks.
  std::vector<int> MissingCodes() const;
  void CreateSource(QGridLayout& fields);
  void CreatePlacement(QGridLayout& fields);
  void CreatePreview(QVBoxLayout& page);
  void CreateButtons(QVBoxLayout& page);
  void bFillClick();
  void bFillAllClick();
  void comboFontChange();
  void cbFontFileClick();
  void bFontFileClick();
  // Enter in the file's field: the file typed becomes the source.
  void editFontFileReturn();
  TFillChoice Choice(bool replaceDrawn = false) const;
  bool AskReplaceDrawn();
  bool LeavesToPrinter(int code) const;
  // How many characters of the range are drawn already.
  int DrawnCount() const;
  void Fill(bool replaceDrawn);

  QFontComboBox* comboFont;
  QCheckBox* cbBold;
  QCheckBox* cbFontFile;
  QLineEdit* editFontFile;
  QPushButton* bFontFile;
  QLabel* lFontFileError;
  QCheckBox* cbKeepPseudographics;
  QSpinBox* seditBaseline;
  QScrollArea* ScrollBox1;
  TGlyphTable* imageGlyphs;
  QLabel* lMissing;

  TFontDocument& Document;
  // The font's letters, by code from the range's first.
  std::vector<std::optional<TDots>> Glyphs;
  std::optional<TBitmapFont> FontFile;  // the file's font, once one was read
  QString FontFileName;                 // and its name
};
