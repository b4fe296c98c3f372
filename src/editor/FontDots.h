#pragma once

#include <QFont>
#include <QImage>
#include <QRawFont>
#include <optional>
#include <string>

#include "CodePage.h"
#include "GlyphBank.h"
#include "GlyphPlacement.h"
#include "PrintedShape.h"

// An installed font's characters placed for the printer's head: its capitals
// as high as from the baseline row up to row 8, standing on the pin that the
// baseline row prints on. Letters with and without tails print on one line;
// a tail longer than the head reaches is folded onto its lowest pin. A
// lower-case letter's part above the x-height is stretched to reach the top
// pin, so that each of its strokes there gets a pin. A character that would
// rise above what the head prints, such as a capital with a mark, is drawn
// smaller on the same line; a letter with a mark whose plain letter has two
// like rows is that letter with one of them dropped, under the mark and a
// blank pin. A letter whose dots would not keep the shape of its glyph (a
// counter closed or opened, a mark run into the letter, Ю falling apart into
// I and O) is rasterised again, shifted by a fraction of a column, with
// another threshold or a little smaller, and of the rasters that keep the
// most of its shape the one that looks most like the glyph is taken. The
// signs that no raster keeps legible (DrawnSignDots) are drawn by hand.
class TFontDots {
 public:
  // Rendering pixels per half-step column and per dot row. The pixels are
  // square: a dot row is as high as a dot, two columns, is wide.
  static constexpr int ColumnPixels = 4;
  static constexpr int RowPixels = 8;
  // A cell covered less than this gets no dot.
  static constexpr int MinimumCoverage = ColumnPixels * RowPixels * 5 / 16;

  // font: its family and weight count; baselineRow: 1..8, the lowest row of
  // a capital letter; page: the character each code stands for.
  TFontDots(const QFont& font, int baselineRow, const TCodePage& page);

  // The character as dots, or nothing when the font has no glyph for it.
  std::optional<TDots> CharacterDots(char32_t character) const;
  // The same for a code's character in the page.
  std::optional<TDots> Dots(int code) const;

  // How a character is rasterised: shifted right by `Shift` pixels of the
  // rendering, at `Size` times the size, a cell with `Minimum` pixels inked
  // getting a dot.
  struct TRaster {
    int Shift = 0;
    double Size = 1.0;
    int Minimum = MinimumCoverage;
  };

  // The character as rendered before it becomes dots: black on white, 11
  // columns by the head's 9 pins, pin 1 on top; a null image when the font
  // lacks the glyph.
  QImage Rendering(char32_t character, const TRaster& raster) const;

 private:
  const TCodePage& CodePage;
  TPrintedBaseline Baseline;
  QFont Font;    // sized for the grid
  QRawFont Raw;  // the font itself, without the fonts Qt falls back on
  // Pixels above the baseline of the font's lower-case letters and of their ascenders.
  qreal XHeight = 0;
  qreal Ascender = 0;

  // The character's dots as the raster gives them, and its rendering.
  std::optional<TDots> DotsOf(char32_t character, const TRaster& raster,
                              QImage* rendering = nullptr) const;
  // The glyph's own shape, drawn large.
  TShape GlyphShape(const QString& text) const;
};

// An installed family's characters as dots at the default baseline, a source
// of glyphs (TFamilyDots); nothing when the family is not installed.
std::optional<TGlyphSource> InstalledFontDots(const std::string& family);
