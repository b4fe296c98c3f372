#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// One character of a bitmap font: its pixels in a cell of the font's height,
// row 0 on top.
struct TBitmapGlyph {
  int Width = 0;
  int Height = 0;
  std::vector<bool> Pixels;  // row by row

  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < Width && y < Height &&
           Pixels[static_cast<std::size_t>(y * Width + x)];
  }
};

// A hand-drawn bitmap font (a console font or an X11 one), its glyphs by the
// Unicode characters they stand for.
struct TBitmapFont {
  int Height = 0;  // rows of every glyph
  // Rows from the top to the baseline, the bottom edge of a capital's foot;
  // 0 when the font does not say.
  int Baseline = 0;
  // Each glyph once, however many characters it stands for.
  std::vector<TBitmapGlyph> Glyphs;
  // The characters, each with its glyph's place in Glyphs.
  std::map<char32_t, std::size_t> Characters;

  const TBitmapGlyph* Find(char32_t character) const;
};

// What a font may cost: more characters, or more pixels in its glyphs' cells,
// than any console or X11 font has, and the font is refused.
inline constexpr std::size_t BitmapFontMaxCharacters = 1 << 17;
inline constexpr std::size_t BitmapFontMaxCells = 1 << 26;

// A file that is not a bitmap font this program reads, or cannot be read; the
// message names the file and what is wrong.
class EBitmapFontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A PSF 1 or PSF 2 console font, plain or gzip-compressed, or a BDF font,
// from its bytes; fileName only names the file in messages. Glyphs come by the
// font's Unicode table, or for a PSF without one by its CP866 codes; a BDF
// glyph by its encoding. Raises EBitmapFontError, also for a font beyond the
// limits above or one that memory cannot hold.
TBitmapFont ParseBitmapFont(std::string_view bytes, const std::string& fileName);

// Reads and parses the file named exactly as given. Raises EBitmapFontError.
TBitmapFont ReadBitmapFont(const std::string& fileName);
