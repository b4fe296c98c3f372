/*
 * Turns a font file, or its bytes, into a TBitmapFont. Parse unpacks gzip and picks the PSF 1, PSF
 * 2 or BDF reader by the leading bytes. The PSF readers make their glyphs through TFontBuilder,
 * whose running totals refuse a font that costs too much before its pixels are allocated. Both
 * entry points work inside WithinMemory, so a failed allocation reaches the caller as
 * EBitmapFontError, like the other refusals.
 */
#include "BitmapFont.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <new>

#include "FontReaders.h"
#include "Translate.h"

namespace {

// Larger than any console or X11 font of the sizes this program draws.
constexpr std::size_t MaxFileSize = 16 << 20;

[[noreturn]] void RefuseTooLarge(const std::string& fileName, const std::string& reason) {
  throw EBitmapFontError(
      FormatText(Translate("BitmapFont", "Шрифт «%1» слишком велик: %2"), {fileName, reason}));
}

// gzip data inflated, at most MaxFileSize bytes of it.
std::string Inflated(std::string_view bytes, const std::string& fileName) {
  z_stream stream{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own.
  if (::inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
    Refuse(fileName, Translate("BitmapFont", "не удается распаковать gzip"));
  }
  std::string out;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  int status = Z_OK;
  char buffer[1 << 15];
  // The size is tested between chunks, so a small file that inflates enormously stops within one
  // buffer past the limit; status is then still Z_OK, and the check after the loop refuses it.
  while (status == Z_OK && out.size() <= MaxFileSize) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = ::inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
    if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
  }
  ::inflateEnd(&stream);
  // Truncated input ends here too: with nothing left to read, inflate makes no progress and
  // returns Z_BUF_ERROR.
  if (status != Z_STREAM_END) {
    Refuse(fileName, Translate("BitmapFont", "сжатые данные gzip испорчены или обрезаны"));
  }
  return out;
}

TBitmapFont Parse(std::string_view bytes, const std::string& fileName) {
  if (bytes.starts_with("\x1F\x8B")) {
    const std::string inflated = Inflated(bytes, fileName);
    // Only one layer is unpacked, so the recursion below goes one level deep however often the
    // file was compressed.
    if (inflated.starts_with("\x1F\x8B")) {
      Refuse(fileName, Translate("BitmapFont", "неизвестный формат"));
    }
    return Parse(inflated, fileName);
  }
  if (bytes.empty()) Refuse(fileName, Translate("BitmapFont", "файл пуст"));
  if (bytes.starts_with("\x36\x04")) return ParsePsf1(bytes, fileName);
  if (bytes.starts_with("\x72\xB5\x4A\x86")) return ParsePsf2(bytes, fileName);
  if (bytes.starts_with("STARTFONT")) return ParseBdf(bytes, fileName);
  Refuse(fileName, Translate("BitmapFont", "неизвестный формат"));
}

// Whatever the limits let through, memory may still run out: the font is
// refused then, as any other it cannot take, and the program goes on.
TBitmapFont WithinMemory(const std::string& fileName, const std::function<TBitmapFont()>& read) {
  // Unwinding frees what read() had gathered before the handler builds its message.
  // EBitmapFontError passes through unchanged.
  try {
    return read();
  } catch (const std::bad_alloc&) {
    RefuseTooLarge(fileName, Translate("BitmapFont", "не хватает памяти"));
  }
}

}  // namespace

void Refuse(const std::string& fileName, const std::string& reason) {
  throw EBitmapFontError(
      FormatText(Translate("BitmapFont", "Файл «%1» не является шрифтом PSF или BDF: %2"),
                 {fileName, reason}));
}

std::string CutShort() { return Translate("BitmapFont", "файл обрывается раньше, чем должен"); }

std::size_t TFontBuilder::NewGlyph(int width, int height) {
  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Cells never exceeds the limit, so the subtraction cannot wrap. A 256 x 256 glyph takes 65536
  // cells: 1024 of them fill the 67108864 allowed, and the next is refused before it is allocated.
  if (cells > BitmapFontMaxCells - Cells) {
    RefuseTooLarge(FileName, FormatText(Translate("BitmapFont", "в его символах больше %1 точек"),
                                        {std::to_string(BitmapFontMaxCells)}));
  }
  Cells += cells;
  Font.Glyphs.push_back({width, height, std::vector<bool>(cells)});
  // An index, not a reference: a later push_back may move the glyphs.
  return Font.Glyphs.size() - 1;
}

void TFontBuilder::Map(char32_t character, std::size_t glyph) {
  // The first glyph given to a character stays. Testing this before the limit lets a full font
  // still repeat characters it has.
  if (character == 0 || Font.Characters.contains(character)) return;
  if (Font.Characters.size() >= BitmapFontMaxCharacters) {
    RefuseTooLarge(FileName, FormatText(Translate("BitmapFont", "в нём больше %1 символов"),
                                        {std::to_string(BitmapFontMaxCharacters)}));
  }
  Font.Characters.emplace(character, glyph);
}

const TBitmapGlyph* TBitmapFont::Find(char32_t character) const {
  const auto found = Characters.find(character);
  // Points into Glyphs, so it holds only while the font lives and its glyph list is unchanged.
  return found == Characters.end() ? nullptr : &Glyphs[found->second];
}

TBitmapFont ParseBitmapFont(std::string_view bytes, const std::string& fileName) {
  return WithinMemory(fileName, [&] { return Parse(bytes, fileName); });
}

TBitmapFont ReadBitmapFont(const std::string& fileName) {
  // pattern: the translated message with %1 for the file's name and %2 for the reason.
  auto fail = [&](const std::string& pattern, int error) {
    throw EBitmapFontError(FormatText(pattern, {fileName, std::strerror(error)}));
  };
  // Not waiting for a writer: a FIFO or a device would stall or flood the program.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) fail(Translate("BitmapFont", "Не удается открыть файл «%1»: %2"), errno);
  // Closes the descriptor on every way out, exceptions included; made only after the check above,
  // so it never holds a failed open's -1.
  const std::unique_ptr<const int, void (*)(const int*)> closing(&fd,
                                                                 [](const int* f) { ::close(*f); });
  struct stat status {};
  // Asks about the open descriptor, not the name, so the file checked is the one read even if the
  // name is replaced meanwhile.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    Refuse(fileName, Translate("BitmapFont", "это не обычный файл"));
  }
  return WithinMemory(fileName, [&] {
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) fail(Translate("BitmapFont", "Не удается прочитать файл «%1»: %2"), errno);
      // Reading goes on until the size is past the limit, not just at it: a file of exactly
      // MaxFileSize bytes is accepted, and an endless one stops soon after.
      if (got == 0 || bytes.size() > MaxFileSize) break;
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    if (bytes.size() > MaxFileSize) Refuse(fileName, Translate("BitmapFont", "файл слишком велик"));
    return Parse(bytes, fileName);
  });
}
