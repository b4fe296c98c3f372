#include "BitmapFont.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <sstream>

#include "CodePage.h"
#include "Translate.h"

namespace {

// Larger than any console or X11 font of the sizes this program draws.
constexpr std::size_t MaxFileSize = 16 << 20;
// Glyphs taller or wider than this are no font for an 8-row grid.
constexpr int MaxGlyphSide = 256;

[[noreturn]] void Refuse(const std::string& fileName, const std::string& reason) {
  throw EBitmapFontError(
      FormatText(Translate("BitmapFont", "Файл «%1» не является шрифтом PSF или BDF: %2"),
                 {fileName, reason}));
}

std::string CutShort() { return Translate("BitmapFont", "файл обрывается раньше, чем должен"); }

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
    const int length = lead < 0x80       ? 1
                       : lead >> 5 == 6  ? 2
                       : lead >> 4 == 14 ? 3
                       : lead >> 3 == 30 ? 4
                                         : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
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

TBitmapGlyph PsfGlyph(std::string_view data, int width, int height) {
  TBitmapGlyph glyph{width, height, {}};
  const int rowBytes = (width + 7) / 8;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto byte =
          static_cast<std::uint8_t>(data[static_cast<std::size_t>(y * rowBytes + x / 8)]);
      glyph.Pixels.push_back((byte >> (7 - x % 8) & 1) != 0);
    }
  }
  return glyph;
}

// A glyph's characters from the font's table; a sequence (a letter with a
// combining mark) stands for no single character and is skipped.
void AddGlyph(TBitmapFont& font, char32_t character, const TBitmapGlyph& glyph) {
  if (character != 0) font.Glyphs.emplace(character, glyph);
}

TBitmapFont ParsePsf1(std::string_view bytes, const std::string& fileName) {
  if (bytes.size() < 4) Refuse(fileName, CutShort());
  const int mode = static_cast<std::uint8_t>(bytes[2]);
  const int height = static_cast<std::uint8_t>(bytes[3]);
  const int count = (mode & 0x01) != 0 ? 512 : 256;
  const bool table = (mode & 0x06) != 0;
  if (height == 0) Refuse(fileName, Translate("BitmapFont", "высота символов 0"));
  const std::size_t glyphsEnd = 4 + static_cast<std::size_t>(count * height);
  if (bytes.size() < glyphsEnd) Refuse(fileName, CutShort());

  TBitmapFont font;
  font.Height = height;
  auto glyphAt = [&](int index) {
    return PsfGlyph(bytes.substr(4 + static_cast<std::size_t>(index * height)), 8, height);
  };
  // Without a table, the DOS Cyrillic console fonts are laid out by CP866.
  if (!table) {
    for (int i = 0; i < 256; ++i) AddGlyph(font, Cp866().Character(i), glyphAt(i));
    return font;
  }
  std::size_t at = glyphsEnd;
  for (int i = 0; i < count; ++i) {
    bool sequence = false;
    for (;;) {
      if (at + 2 > bytes.size()) Refuse(fileName, CutShort());
      const unsigned value =
          static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
      at += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) sequence = true;
      if (!sequence) AddGlyph(font, value, glyphAt(i));
    }
  }
  return font;
}

TBitmapFont ParsePsf2(std::string_view bytes, const std::string& fileName) {
  if (bytes.size() < 32) Refuse(fileName, CutShort());
  const std::uint32_t headerSize = Le32(bytes, 8);
  const bool table = (Le32(bytes, 12) & 1) != 0;
  const std::uint32_t count = Le32(bytes, 16);
  const std::uint32_t glyphSize = Le32(bytes, 20);
  const std::uint32_t height = Le32(bytes, 24);
  const std::uint32_t width = Le32(bytes, 28);
  if (height == 0 || width == 0 || height > MaxGlyphSide || width > MaxGlyphSide ||
      glyphSize != (width + 7) / 8 * height || headerSize < 32 || count == 0) {
    Refuse(fileName, Translate("BitmapFont", "заголовок PSF 2 испорчен"));
  }
  const std::uint64_t glyphsEnd = headerSize + std::uint64_t{count} * glyphSize;
  if (bytes.size() < glyphsEnd) Refuse(fileName, CutShort());

  TBitmapFont font;
  font.Height = static_cast<int>(height);
  auto glyphAt = [&](std::uint32_t index) {
    return PsfGlyph(bytes.substr(headerSize + std::size_t{index} * glyphSize),
                    static_cast<int>(width), static_cast<int>(height));
  };
  if (!table) {
    for (std::uint32_t i = 0; i < std::min(count, 256u); ++i) {
      AddGlyph(font, Cp866().Character(static_cast<int>(i)), glyphAt(i));
    }
    return font;
  }
  std::size_t at = glyphsEnd;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t end = bytes.find('\xFF', at);
    if (end == std::string_view::npos) Refuse(fileName, CutShort());
    // Single characters come first, then sequences, each opened by 0xFE.
    const std::string_view singles = bytes.substr(at, std::min(bytes.find('\xFE', at), end) - at);
    const auto characters = DecodeUtf8(singles);
    if (!characters) Refuse(fileName, Translate("BitmapFont", "таблица Unicode испорчена"));
    for (char32_t c : *characters) AddGlyph(font, c, glyphAt(i));
    at = end + 1;
  }
  return font;
}

// A BDF font's lines, as words.
class TBdfLines {
 public:
  TBdfLines(std::string_view bytes, const std::string& fileName)
      : Text(bytes), FileName(fileName) {}

  // The next line's words; false at the end of the file.
  bool Next(std::vector<std::string>& words) {
    if (At >= Text.size()) return false;
    std::size_t end = Text.find('\n', At);
    if (end == std::string_view::npos) end = Text.size();
    std::istringstream line{std::string(Text.substr(At, end - At))};
    At = end + 1;
    ++Line;
    words.clear();
    for (std::string word; line >> word;) words.push_back(word);
    return true;
  }

  [[noreturn]] void Refuse(const std::string& what) const {
    ::Refuse(FileName,
             FormatText(Translate("BitmapFont", "%1 в строке %2"), {what, std::to_string(Line)}));
  }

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
    Unicode = registry.empty() || upper == "ISO10646" || upper == "UNICODE";
    if (Unicode) return;
    Name = encoding.empty() ? registry : registry + "-" + encoding;
    Converter = ::iconv_open("UTF-32LE", Name.c_str());
  }
  ~TBdfCharset() {
    if (Converter != Invalid()) ::iconv_close(Converter);
  }
  TBdfCharset(const TBdfCharset&) = delete;
  TBdfCharset& operator=(const TBdfCharset&) = delete;

  bool Known() const { return Unicode || Converter != Invalid(); }
  const std::string& CharsetName() const { return Name; }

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
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
  }

 private:
  static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }
  bool Unicode = true;
  std::string Name;
  iconv_t Converter = Invalid();
};

TBitmapFont ParseBdf(std::string_view bytes, const std::string& fileName) {
  TBdfLines lines(bytes, fileName);
  std::vector<std::string> words;
  int boxHeight = 0, boxY = 0, ascent = -1, descent = -1;
  std::string registry, encodingName;
  // Before the glyphs: the font's cell and character set.
  for (;;) {
    if (!lines.Next(words)) ::Refuse(fileName, CutShort());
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
  TBitmapFont font;
  font.Height = ascent >= 0 && descent >= 0 ? ascent + descent : boxHeight;
  font.Baseline = ascent >= 0 ? ascent : boxHeight + boxY;
  if (font.Height <= 0 || font.Height > MaxGlyphSide || font.Baseline < 0 ||
      font.Baseline > font.Height) {
    lines.Refuse(Translate("BitmapFont", "не указана высота символов"));
  }
  TBdfCharset charset(registry, encodingName);
  if (!charset.Known()) {
    ::Refuse(fileName, FormatText(Translate("BitmapFont", "неизвестная кодировка %1"),
                                  {charset.CharsetName()}));
  }

  for (;;) {
    if (!lines.Next(words)) ::Refuse(fileName, CutShort());
    if (words.empty()) continue;
    if (words[0] == "ENDFONT") break;
    if (words[0] != "STARTCHAR") continue;
    char32_t character = 0;
    int advance = 0, w = 0, h = 0, xOffset = 0, yOffset = 0;
    bool box = false;
    for (;;) {
      if (!lines.Next(words)) ::Refuse(fileName, CutShort());
      if (words.empty()) continue;
      if (words[0] == "ENCODING") {
        character = charset.Character(lines.Number(words, 1));
      } else if (words[0] == "DWIDTH") {
        advance = lines.Number(words, 1);
      } else if (words[0] == "BBX") {
        w = lines.Number(words, 1);
        h = lines.Number(words, 2);
        xOffset = lines.Number(words, 3);
        yOffset = lines.Number(words, 4);
        box = true;
        if (w < 0 || h < 0 || w > MaxGlyphSide || h > MaxGlyphSide ||
            std::abs(xOffset) > MaxGlyphSide || std::abs(yOffset) > MaxGlyphSide) {
          lines.Refuse(Translate("BitmapFont", "размеры символа вне пределов"));
        }
      } else if (words[0] == "BITMAP") {
        break;
      }
    }
    if (!box) lines.Refuse(Translate("BitmapFont", "у символа нет BBX"));
    // The glyph in a cell of the font's height, as wide as its advance and its ink.
    const int left = std::min(0, xOffset);
    TBitmapGlyph glyph;
    glyph.Width = std::clamp(std::max(advance, xOffset + w) - left, 0, MaxGlyphSide);
    glyph.Height = font.Height;
    glyph.Pixels.assign(static_cast<std::size_t>(glyph.Width * glyph.Height), false);
    const int top = font.Baseline - (yOffset + h);
    for (int row = 0; row < h; ++row) {
      if (!lines.Next(words) || words.size() != 1) {
        lines.Refuse(Translate("BitmapFont", "строк точек меньше высоты символа"));
      }
      const std::string& hex = words[0];
      for (int x = 0; x < w; ++x) {
        const std::size_t digit = static_cast<std::size_t>(x / 4);
        if (digit >= hex.size() || !std::isxdigit(static_cast<unsigned char>(hex[digit]))) {
          lines.Refuse(Translate("BitmapFont", "строка точек испорчена"));
        }
        const int nibble = std::stoi(hex.substr(digit, 1), nullptr, 16);
        const int gx = xOffset - left + x, gy = top + row;
        if ((nibble >> (3 - x % 4) & 1) != 0 && gx < glyph.Width && gy >= 0 && gy < glyph.Height) {
          glyph.Pixels[static_cast<std::size_t>(gy * glyph.Width + gx)] = true;
        }
      }
    }
    AddGlyph(font, character, glyph);
  }
  if (font.Glyphs.empty()) ::Refuse(fileName, Translate("BitmapFont", "в шрифте нет символов"));
  return font;
}

// gzip data inflated, at most MaxFileSize bytes of it.
std::string Inflated(std::string_view bytes, const std::string& fileName) {
  z_stream stream{};
  if (::inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
    Refuse(fileName, Translate("BitmapFont", "не удается распаковать gzip"));
  }
  std::string out;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  int status = Z_OK;
  char buffer[1 << 15];
  while (status == Z_OK && out.size() <= MaxFileSize) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = ::inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
    if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
  }
  ::inflateEnd(&stream);
  if (status != Z_STREAM_END) {
    Refuse(fileName, Translate("BitmapFont", "сжатые данные gzip испорчены или обрезаны"));
  }
  return out;
}

}  // namespace

const TBitmapGlyph* TBitmapFont::Find(char32_t character) const {
  const auto found = Glyphs.find(character);
  return found == Glyphs.end() ? nullptr : &found->second;
}

TBitmapFont ParseBitmapFont(std::string_view bytes, const std::string& fileName) {
  if (bytes.starts_with("\x1F\x8B")) {
    const std::string inflated = Inflated(bytes, fileName);
    if (inflated.starts_with("\x1F\x8B")) {
      Refuse(fileName, Translate("BitmapFont", "неизвестный формат"));
    }
    return ParseBitmapFont(inflated, fileName);
  }
  if (bytes.empty()) Refuse(fileName, Translate("BitmapFont", "файл пуст"));
  if (bytes.starts_with("\x36\x04")) return ParsePsf1(bytes, fileName);
  if (bytes.starts_with("\x72\xB5\x4A\x86")) return ParsePsf2(bytes, fileName);
  if (bytes.starts_with("STARTFONT")) return ParseBdf(bytes, fileName);
  Refuse(fileName, Translate("BitmapFont", "неизвестный формат"));
}

TBitmapFont ReadBitmapFont(const std::string& fileName) {
  // pattern: the translated message with %1 for the file's name and %2 for the reason.
  auto fail = [&](const std::string& pattern, int error) {
    throw EBitmapFontError(FormatText(pattern, {fileName, std::strerror(error)}));
  };
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(Translate("BitmapFont", "Не удается открыть файл «%1»: %2"), errno);
  struct stat status {};
  // A FIFO or a device would stall or flood the program.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    Refuse(fileName, Translate("BitmapFont", "это не обычный файл"));
  }
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      fail(Translate("BitmapFont", "Не удается прочитать файл «%1»: %2"), error);
    }
    if (got == 0 || bytes.size() > MaxFileSize) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  if (bytes.size() > MaxFileSize) Refuse(fileName, Translate("BitmapFont", "файл слишком велик"));
  return ParseBitmapFont(bytes, fileName);
}
