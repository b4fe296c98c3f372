#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "BitmapFont.h"

// What the PSF and BDF readers share; not for use outside this folder.

// Glyphs taller or wider than this are no font for an 8-row grid.
inline constexpr int MaxGlyphSide = 256;

// The file is no font this program reads: EBitmapFontError with its name and why.
[[noreturn]] void Refuse(const std::string& fileName, const std::string& reason);
std::string CutShort();

// A font as a reader finds it, within what a font may cost: a font beyond
// that is refused before its glyphs are made.
class TFontBuilder {
 public:
  explicit TFontBuilder(const std::string& fileName) : FileName(fileName) {}

  // A blank glyph of that size; returns its place in Font.Glyphs.
  std::size_t NewGlyph(int width, int height);
  // Gives the character that glyph, unless it has one already; 0 stands for
  // no character.
  void Map(char32_t character, std::size_t glyph);

  TBitmapFont Font;

 private:
  const std::string& FileName;
  std::size_t Cells = 0;
};

TBitmapFont ParsePsf1(std::string_view bytes, const std::string& fileName);
TBitmapFont ParsePsf2(std::string_view bytes, const std::string& fileName);
TBitmapFont ParseBdf(std::string_view bytes, const std::string& fileName);
