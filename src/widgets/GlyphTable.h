#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "SymbolList.h"

// The characters of a code range as small dot grids, in lines of 16 codes as
// in a code table: what a fill from a font would give.
class TGlyphTable : public QWidget {
  Q_OBJECT

 public:
  static constexpr int PerLine = 16;

  // A code's character: the font's letter in red; where the font lacks it,
  // the drawing the code has, in grey. A drawn code is framed in grey: a
  // fill keeps its drawing, a fill of all takes the font's letter.
  struct TCell {
    std::optional<TDots> Dots;     // none: the font lacks the character
    std::optional<TDots> Drawing;  // the user's drawing, if the code has one
    bool LeftToPrinter = false;    // the fill leaves the code to the printer
  };

  explicit TGlyphTable(QWidget* parent = nullptr);

  void SetCharacters(int first, std::vector<TCell> characters);
  // Where the character of a code is drawn, in widget pixels.
  QRect CharacterRect(int code) const;

  QSize sizeHint() const override;
  // The height that shows this many lines.
  int LinesHeight(int lines) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int LineCount() const;
  int CodeWidth() const;

  int First = 0;
  std::vector<TCell> Characters;
};
