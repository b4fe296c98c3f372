// BDF fonts (X11's bitmap fonts).
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <sstream>
#include <vector>

#include "FontReaders.h"
#include "Translate.h"

namespace {

// A BDF font's lines, as words.
class TBdfLines {
 public:
  // Both the text and the file name are only referred to, not copied, so the caller's originals
  // must outlive this object.
  TBdfLines(std::string_view bytes, const std::string& fileName)
      : Text(bytes), FileName(fileName) {}

  // The next line's words; false at the end of the file.
  bool Next(std::vector<std::string>& words) {
    // A last line without a newline sets At to one past the size, hence >= rather than ==. A final
    // newline yields no extra empty line.
    if (At >= Text.size()) return false;
    std::size_t end = Text.find('\n', At);
    if (end == std::string_view::npos) end = Text.size();
    std::istringstream line{std::string(Text.substr(At, end - At))};
    At = end + 1;
    ++Line;
    words.clear();
    // Splitting on whitespace also drops the carriage return of a CRLF line. A blank line gives no
    // words, so callers must test for that before reading words[0].
    for (std::string word; line >> word;) words.push_back(word);
    return true;
  }

  // Names the line last read by Next, so call it before reading on.
  [[noreturn]] void Refuse(const std::string& what) const {
    ::Refuse(FileName,
             FormatText(Translate("BitmapFont", "%1 в строке %2"), {what, std::to_string(Line)}));
  }

  // The whole word must be a number in range: "12x", "+5", an overflowing value and a missing word
  // are all refused alike.
  int Number(const std::vector<std::string>& words, std::size_t index, int base = 10) const {
    int value = 0;
    if (index < words.size()) {
      const std::string& word = words[index];
      const auto [end, error] =
          std::from_chars(word.data(), word.data() + word.size(), value, base);
      if (error == std::errc() && end == word.data() + word.size()) return value;
    }
    Refuse(Translate("BitmapFont", "ожидалось число"));
  }

 private:
  std::string_view Text;
  const std::string& FileName;
  std::size_t At = 0;
  int Line = 0;
};

// Joins everything after the keyword, so a value containing spaces survives, though each run of
// blanks shrinks to one. Only one enclosing pair of quotes is removed.
std::string Unquoted(const std::vector<std::string>& words) {
  std::string value;
  for (std::size_t i = 1; i < words.size(); ++i) value += (i > 1 ? " " : "") + words[i];
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// The character a BDF encoding stands for in the font's character set;
// nothing when there is none.
class TBdfCharset {
 public:
  TBdfCharset(const std::string& registry, const std::string& encoding) {
    std::string upper = registry;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // A font that names no registry is read as Unicode.
    Unicode = registry.empty() || upper == "ISO10646" || upper == "UNICODE";
    if (Unicode) return;
    // Registry KOI8 with encoding R asks iconv for "KOI8-R".
    Name = encoding.empty() ? registry : registry + "-" + encoding;
    Converter = ::iconv_open("UTF-32LE", Name.c_str());
  }
  ~TBdfCharset() {
    if (Converter != Invalid()) ::iconv_close(Converter);
  }
  // A copy would close the same iconv descriptor twice.
  TBdfCharset(const TBdfCharset&) = delete;
  TBdfCharset& operator=(const TBdfCharset&) = delete;

  bool Known() const { return Unicode || Converter != Invalid(); }
  const std::string& CharsetName() const { return Name; }

  // Returns 0 for no character, which covers the -1 that BDF gives unencoded glyphs. Outside
  // Unicode the code is passed to iconv as a single byte, hence the limit of 255.
  char32_t Character(int encoding) {
    if (Unicode) return encoding > 0 ? static_cast<char32_t>(encoding) : 0;
    if (encoding <= 0 || encoding > 255) return 0;
    char in = static_cast<char>(encoding);
    std::uint8_t out[4] = {};
    char* inPtr = &in;
    auto* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    ::iconv(Converter, nullptr, nullptr, nullptr, nullptr);
    if (::iconv(Converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
      return 0;
    }
    // The converter writes the low byte first: KOI8-R 0xC1 comes out as 30 04 00 00, which makes
    // U+0430.
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
  }

 private:
  static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }
  bool Unicode = true;
  std::string Name;
  iconv_t Converter = Invalid();
};

}  // namespace

TBitmapFont ParseBdf(std::string_view bytes, const std::string& fileName) {
  TBdfLines lines(bytes, fileName);
  std::vector<std::string> words;
  // -1 means not given; both ascent and descent are needed to override the bounding box's height.
  int boxHeight = 0, boxY = 0, ascent = -1, descent = -1;
  std::string registry, encodingName;
  // Before the glyphs: the font's cell and character set.
  for (;;) {
    if (!lines.Next(words)) Refuse(fileName, CutShort());
    if (words.empty()) continue;
    const std::string& key = words[0];
    if (key == "FONTBOUNDINGBOX") {
      boxHeight = lines.Number(words, 2);
      boxY = lines.Number(words, 4);
    } else if (key == "FONT_ASCENT") {
      ascent = lines.Number(words, 1);
    } else if (key == "FONT_DESCENT") {
      descent = lines.Number(words, 1);
    } else if (key == "CHARSET_REGISTRY") {
      registry = Unquoted(words);
    } else if (key == "CHARSET_ENCODING") {
      encodingName = Unquoted(words);
    } else if (key == "CHARS") {
      break;
    }
  }
  // Summed wide enough that no two of the file's numbers overflow.
  const std::int64_t height =
      ascent >= 0 && descent >= 0 ? std::int64_t{ascent} + descent : boxHeight;
  // Counted in rows down from the cell's top: a box 16 high with y offset -4 has its baseline at
  // 12.
  const std::int64_t baseline = ascent >= 0 ? ascent : std::int64_t{boxHeight} + boxY;
  // This check also makes the narrowing to int below lossless.
  if (height <= 0 || height > MaxGlyphSide || baseline < 0 || baseline > height) {
    lines.Refuse(Translate("BitmapFont", "не указана высота символов"));
  }
  TFontBuilder builder(fileName);
  TBitmapFont& font = builder.Font;
  font.Height = static_cast<int>(height);
  font.Baseline = static_cast<int>(baseline);
  TBdfCharset charset(registry, encodingName);
  // Must come before the glyphs: Character would otherwise hand iconv an invalid descriptor.
  if (!charset.Known()) {
    Refuse(fileName, FormatText(Translate("BitmapFont", "неизвестная кодировка %1"),
                                {charset.CharsetName()}));
  }

  for (;;) {
    if (!lines.Next(words)) Refuse(fileName, CutShort());
    if (words.empty()) continue;
    if (words[0] == "ENDFONT") break;
    // Skips whatever follows a glyph's counted rows, ENDCHAR included.
    if (words[0] != "STARTCHAR") continue;
    char32_t character = 0;
    int advance = 0, w = 0, h = 0, xOffset = 0, yOffset = 0;
    bool box = false;
    for (;;) {
      if (!lines.Next(words)) Refuse(fileName, CutShort());
      if (words.empty()) continue;
      if (words[0] == "ENCODING") {
        character = charset.Character(lines.Number(words, 1));
      } else if (words[0] == "DWIDTH") {
        // No cell is wider than the widest glyph, whatever the advance.
        advance = std::clamp(lines.Number(words, 1), -MaxGlyphSide, MaxGlyphSide);
      } else if (words[0] == "BBX") {
        w = lines.Number(words, 1);
        h = lines.Number(words, 2);
        xOffset = lines.Number(words, 3);
        yOffset = lines.Number(words, 4);
        box = true;
        // These bounds keep the sums of offsets and sizes below small.
        const auto outside = [](int value, int low) { return value < low || value > MaxGlyphSide; };
        if (outside(w, 0) || outside(h, 0) || outside(xOffset, -MaxGlyphSide) ||
            outside(yOffset, -MaxGlyphSide)) {
          lines.Refuse(Translate("BitmapFont", "размеры символа вне пределов"));
        }
      } else if (words[0] == "BITMAP") {
        break;
      }
    }
    if (!box) lines.Refuse(Translate("BitmapFont", "у символа нет BBX"));
    // The glyph in a cell of the font's height, as wide as its advance and its ink.
    const int left = std::min(0, xOffset);
    // Ink left of the origin widens the cell and shifts the glyph right. With advance 6, width 5
    // and x offset -1, left is -1 and the cell is max(6, 4) + 1 = 7 wide.
    const std::size_t made = builder.NewGlyph(
        std::clamp(std::max(advance, xOffset + w) - left, 0, MaxGlyphSide), font.Height);
    TBitmapGlyph& glyph = font.Glyphs[made];
    // The cell row of the glyph's first bitmap row: baseline 12, height 10 and y offset -3 give 5.
    // It is negative when the glyph rises above the cell.
    const int top = font.Baseline - (yOffset + h);
    for (int row = 0; row < h; ++row) {
      if (!lines.Next(words) || words.size() != 1) {
        lines.Refuse(Translate("BitmapFont", "строк точек меньше высоты символа"));
      }
      const std::string& hex = words[0];
      for (int x = 0; x < w; ++x) {
        const std::size_t digit = static_cast<std::size_t>(x / 4);
        // Digits beyond the glyph's width are padding and go unread; too few digits are refused.
        if (digit >= hex.size() || !std::isxdigit(static_cast<unsigned char>(hex[digit]))) {
          lines.Refuse(Translate("BitmapFont", "строка точек испорчена"));
        }
        const int nibble = std::stoi(hex.substr(digit, 1), nullptr, 16);
        const int gx = xOffset - left + x, gy = top + row;
        // The highest bit is the leftmost pixel: digit A, 1010, inks x 0 and 2. Ink outside the
        // cell is dropped rather than refused.
        if ((nibble >> (3 - x % 4) & 1) != 0 && gx < glyph.Width && gy >= 0 && gy < glyph.Height) {
          glyph.Pixels[static_cast<std::size_t>(gy * glyph.Width + gx)] = true;
        }
      }
    }
    builder.Map(character, made);
  }
  if (font.Characters.empty()) Refuse(fileName, Translate("BitmapFont", "в шрифте нет символов"));
  // Font is a member of the builder, so without the move it would be copied.
  return std::move(builder.Font);
}
