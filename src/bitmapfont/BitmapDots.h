#pragma once

#include <functional>
#include <optional>
#include <string>

#include "BitmapFont.h"
#include "CodePage.h"
#include "GlyphBank.h"
#include "GlyphPlacement.h"

// A bitmap font's characters placed for the printer's head. A font 8 rows
// high puts its rows on the head's pins 1..8 as they are; another is scaled
// so that its capitals run from the baseline row to row 8, as a fill from an
// installed font draws them. A pixel is as wide as a dot, two half-step
// columns; a glyph too wide for that has its columns drawn closer where that
// loses the least, so that strokes keep their width, the gaps between strokes
// stay open and no two dots of a row are adjacent. Box drawing runs to the
// cell's edges.
class TBitmapDots {
 public:
  // baselineRow: 1..8, the lowest row of a capital letter, for fonts that are
  // scaled; page: the character each code stands for.
  TBitmapDots(TBitmapFont font, int baselineRow, const TCodePage& page);

  // The character as dots, or nothing when the font lacks it.
  std::optional<TDots> CharacterDots(char32_t character) const;
  // The same for a code's character.
  std::optional<TDots> Dots(int code) const;

 private:
  TBitmapFont Font;
  const TCodePage& CodePage;
  TPrintedBaseline Baseline;
  int FontBaseline = 0;  // rows from the glyph's top to its baseline
  int CapTop = 0;        // the top row of its capitals
};

// What a fill from a font of that height loses: empty for one that lies on
// the grid dot for pixel; else a sentence that names a font that does.
std::string ScaledFontNote(const std::string& name, int height);

// The dots of a glyph given by pins: its rows on the head's 9 pins, pin 1 on
// top, a pixel one dot wide. Its columns go to the 11 half-step columns as
// TBitmapDots says; with `tile`, they spread over the whole cell and lines
// run to its edges.
TDots PinBitmapDots(const std::vector<std::vector<bool>>& pins, bool tile);

// A source of glyphs as the user names it: a bitmap font file when the name
// has a slash or is a file here, else an installed family.
bool NamesFontFile(const std::string& source);

// An installed family as a source of glyphs, nothing when it is not
// installed; only a program with Qt's fonts has them.
using TFamilyDots = std::function<std::optional<TGlyphSource>(const std::string& family)>;

// The source at the default baseline: a bitmap font file (raises
// EBitmapFontError), or an installed family through `family`; nothing when
// the family is not installed or there is no `family`.
std::optional<TGlyphSource> SourceDots(const std::string& source, const TFamilyDots& family);

// The same; a family that is not installed raises EBitmapFontError too, and
// names it.
TGlyphSource GlyphSource(const std::string& source, const TFamilyDots& family);
