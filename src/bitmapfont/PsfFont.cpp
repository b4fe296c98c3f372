// PSF 1 and PSF 2 console fonts.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

#include "CodePage.h"
#include "FontReaders.h"
#include "Translate.h"

namespace {

// Builds the value from the highest byte down, so the host's byte order does not matter: 00 01 00
// 00 gives 256. The caller must have checked that four bytes lie at that offset.
std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

// The characters of UTF-8 text; nothing when it is not UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    // The lead byte's top bits give the length; 0 marks a byte that cannot start a character, such
    // as a continuation byte.
    const int length = lead < 0x80       ? 1
                       : lead >> 5 == 6  ? 2
                       : lead >> 4 == 14 ? 3
                       : lead >> 3 == 30 ? 4
                                         : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // D0 96 gives 0x10, then 0x10 << 6 | 0x16 = 0x416, the letter Ж.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
      if (next >> 6 != 2) return std::nullopt;
      c = c << 6 | (next & 0x3F);
    }
    out.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

// The glyphs of a PSF, each made once, when the first character asks for it.
class TPsfGlyphs {
 public:
  TPsfGlyphs(TFontBuilder& builder, std::string_view glyphs, int width, int height)
      : Builder(builder), Data(glyphs), Width(width), Height(height) {}

  // Gives the character the glyph at that position.
  void Map(char32_t character, std::uint32_t index) {
    // Returns before Make, so a glyph asked for only by 0 takes no cells.
    if (character == 0) return;
    // The 0 is a placeholder that Make's result replaces; a glyph shared by several characters is
    // found here and not made again.
    auto [made, added] = Made.try_emplace(index, 0);
    if (added) made->second = Make(index);
    Builder.Map(character, made->second);
  }

 private:
  std::size_t Make(std::uint32_t index) {
    const std::size_t made = Builder.NewGlyph(Width, Height);
    // Taken after NewGlyph, which may move the vector; it stays valid because no glyph is added
    // while the pixels are filled.
    TBitmapGlyph& glyph = Builder.Font.Glyphs[made];
    // Rows are padded to whole bytes: a width of 9 takes 2.
    const auto rowBytes = static_cast<std::size_t>((Width + 7) / 8);
    // The parsers check that the file holds all its glyphs before any is made, so this offset
    // stays inside Data.
    const std::string_view data = Data.substr(index * rowBytes * static_cast<std::size_t>(Height));
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        const auto byte = static_cast<std::uint8_t>(
            data[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 8)]);
        // The highest bit is the leftmost pixel: x = 9 reads bit 6 of the row's second byte.
        glyph.Pixels[static_cast<std::size_t>(y * Width + x)] = (byte >> (7 - x % 8) & 1) != 0;
      }
    }
    return made;
  }

  TFontBuilder& Builder;
  std::string_view Data;
  int Width, Height;
  // From a glyph's position in the file to its place in Font.Glyphs; the two differ once a glyph
  // is left out or asked for out of order.
  std::map<std::uint32_t, std::size_t> Made;
};

}  // namespace

TBitmapFont ParsePsf1(std::string_view bytes, const std::string& fileName) {
  if (bytes.size() < 4) Refuse(fileName, CutShort());
  const int mode = static_cast<std::uint8_t>(bytes[2]);
  const int height = static_cast<std::uint8_t>(bytes[3]);
  const int count = (mode & 0x01) != 0 ? 512 : 256;
  const bool table = (mode & 0x06) != 0;
  if (height == 0) Refuse(fileName, Translate("BitmapFont", "высота символов 0"));
  // Glyphs are 8 pixels wide, so each takes height bytes: 256 glyphs of 16 rows end at 4 + 4096 =
  // 4100.
  const std::size_t glyphsEnd = 4 + static_cast<std::size_t>(count * height);
  if (bytes.size() < glyphsEnd) Refuse(fileName, CutShort());

  TFontBuilder builder(fileName);
  builder.Font.Height = height;
  TPsfGlyphs glyphs(builder, bytes.substr(4), 8, height);
  // Without a table, the DOS Cyrillic console fonts are laid out by CP866.
  if (!table) {
    // CP866 has 256 codes, so the second half of a 512-glyph font is not made here.
    for (int i = 0; i < 256; ++i) glyphs.Map(Cp866().Character(i), static_cast<std::uint32_t>(i));
    // Font is a member, not a local variable, so without std::move it would be copied.
    return std::move(builder.Font);
  }
  std::size_t at = glyphsEnd;
  for (int i = 0; i < count; ++i) {
    // A glyph's characters from the font's table; a sequence (a letter with
    // a combining mark) stands for no single character and is skipped.
    bool sequence = false;
    for (;;) {
      // Every glyph's entry needs its own 0xFFFF, even an empty one; a table that ends early is
      // refused.
      if (at + 2 > bytes.size()) Refuse(fileName, CutShort());
      const unsigned value =
          static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
      at += 2;
      if (value == 0xFFFF) break;
      // Set before the Map below, so the marker itself is not taken for a character. In 0041 0410
      // FFFE 0041 0301 FFFF only the first two values are mapped.
      if (value == 0xFFFE) sequence = true;
      if (!sequence) glyphs.Map(value, static_cast<std::uint32_t>(i));
    }
  }
  return std::move(builder.Font);
}

TBitmapFont ParsePsf2(std::string_view bytes, const std::string& fileName) {
  if (bytes.size() < 32) Refuse(fileName, CutShort());
  const std::uint32_t headerSize = Le32(bytes, 8);
  const bool table = (Le32(bytes, 12) & 1) != 0;
  const std::uint32_t count = Le32(bytes, 16);
  const std::uint32_t glyphSize = Le32(bytes, 20);
  const std::uint32_t height = Le32(bytes, 24);
  const std::uint32_t width = Le32(bytes, 28);
  // The sides are bounded before the product is formed, so it cannot overflow. A 12 x 24 glyph
  // must take (12 + 7) / 8 * 24 = 48 bytes.
  if (height == 0 || width == 0 || height > MaxGlyphSide || width > MaxGlyphSide ||
      glyphSize != (width + 7) / 8 * height || headerSize < 32 || count == 0) {
    Refuse(fileName, Translate("BitmapFont", "заголовок PSF 2 испорчен"));
  }
  // Computed in 64 bits: in 32 a huge count could wrap to a small end and pass the size check.
  const std::uint64_t glyphsEnd = headerSize + std::uint64_t{count} * glyphSize;
  if (bytes.size() < glyphsEnd) Refuse(fileName, CutShort());

  TFontBuilder builder(fileName);
  builder.Font.Height = static_cast<int>(height);
  // Glyphs start at headerSize, which may be more than the 32 bytes read above.
  TPsfGlyphs glyphs(builder, bytes.substr(headerSize), static_cast<int>(width),
                    static_cast<int>(height));
  if (!table) {
    for (std::uint32_t i = 0; i < std::min(count, 256u); ++i) {
      glyphs.Map(Cp866().Character(static_cast<int>(i)), i);
    }
    return std::move(builder.Font);
  }
  std::size_t at = glyphsEnd;
  for (std::uint32_t i = 0; i < count; ++i) {
    // The byte 0xFF never occurs in UTF-8, so it cannot be part of a character. Each glyph needs
    // one, so a table with too few is refused.
    const std::size_t end = bytes.find('\xFF', at);
    if (end == std::string_view::npos) Refuse(fileName, CutShort());
    // Single characters come first, then sequences, each opened by 0xFE;
    // looked for within the entry alone, so a table without one costs no more.
    const std::string_view entry = bytes.substr(at, end - at);
    // Without 0xFE, find returns npos and substr takes the whole entry. An empty result is valid:
    // the glyph then has no characters and is not made.
    const std::string_view singles = entry.substr(0, entry.find('\xFE'));
    const auto characters = DecodeUtf8(singles);
    if (!characters) Refuse(fileName, Translate("BitmapFont", "таблица Unicode испорчена"));
    for (char32_t c : *characters) glyphs.Map(c, i);
    at = end + 1;
  }
  return std::move(builder.Font);
}
