#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "AdjacentDots.h"
#include "BitmapDots.h"
#include "BitmapFont.h"
#include "CodePage.h"
#include "PrintedPins.h"
#include "PrintedShape.h"
#include "TempDir.h"

namespace {

// A character's dots as text: 8 lines of 11, row 8 first, '#' for a dot.
TDots Picture(const std::vector<std::string>& lines) {
  TDots dots{};
  for (int r = 8; r >= 1; --r) {
    for (int c = 1; c <= 11; ++c) dots[c - 1][r - 1] = lines.at(8 - r).at(c - 1) == '#';
  }
  return dots;
}

std::string Text(const TDots& dots) {
  std::string text;
  for (int r = 8; r >= 1; --r) {
    for (int c = 1; c <= 11; ++c) text += IsSet(dots, c, r) ? '#' : '.';
    text += '\n';
  }
  return text;
}

// Glyph rows of 8 pixels as text, '#' for ink, as font bytes.
std::string Rows(const std::vector<std::string>& rows) {
  std::string bytes;
  for (const std::string& row : rows) {
    unsigned byte = 0;
    for (int x = 0; x < 8; ++x)
      byte |= (row.at(static_cast<std::size_t>(x)) == '#' ? 1u : 0u) << (7 - x);
    bytes.push_back(static_cast<char>(byte));
  }
  return bytes;
}

std::string Le32(std::uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
  return bytes;
}

const std::vector<std::string> CapitalA = {"..###...", ".##.##..", "##...##.", "#######.",
                                           "##...##.", "##...##.", "##...##.", "........"};
const std::vector<std::string> SmallU = {"........", "........", "##...##.", "##...##.",
                                         "##...##.", ".######.", ".....##.", "######.."};
const std::vector<std::string> Horizontal = {"........", "........", "........", "########",
                                             "........", "........", "........", "........"};

// А as the head prints it: on pins 1..7 (rows 8..2), a stroke of two pixels
// one dot, a line a dot every other half-step from its first pixel to its
// last, a half-step longer where that would leave a gap.
const TDots PrintedA = Picture({"...#.#.#...",  //
                                "...#...#...",  //
                                ".#.......#.",  //
                                "#.#.#.#.#.#",  //
                                ".#.......#.",  //
                                ".#.......#.",  //
                                ".#.......#.",  //
                                "..........."});
// у: its tail on pin 8, row 1.
const TDots PrintedU = Picture({"...........",  //
                                "...........",  //
                                ".#.......#.",  //
                                ".#.......#.",  //
                                ".#.......#.",  //
                                "..#.#.#.#.#",  //
                                ".........#.",  //
                                "#.#.#.#.#.."});
// ─ runs from edge to edge; with nothing low it prints on pins 2..9, pin 4 as row 6.
const TDots PrintedLine = Picture({"...........",  //
                                   "...........",  //
                                   "#.#.#.#.#.#",  //
                                   "...........",  //
                                   "...........",  //
                                   "...........",  //
                                   "...........",  //
                                   "..........."});

// A PSF 2 font of А, у and ─, with a Unicode table.
std::string Psf2() {
  std::string bytes =
      "\x72\xB5\x4A\x86" + Le32(0) + Le32(32) + Le32(1) + Le32(3) + Le32(8) + Le32(8) + Le32(8);
  bytes += Rows(CapitalA) + Rows(SmallU) + Rows(Horizontal);
  bytes += "\xD0\x90\xFF";  // А
  bytes +=
      "\xD1\x83"
      "y\xFE"
      "y\xCC\x81\xFF";          // у, y, and a sequence
  bytes += "\xE2\x94\x80\xFF";  // ─
  return bytes;
}

std::string Gzipped(const std::string& bytes, const std::string& path) {
  gzFile file = gzopen(path.c_str(), "wb");
  gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(file);
  return ReadFileBytes(path);
}

// The codes of А, у and ─ in CP866.
constexpr int A = 128, U = 227, Line = 196;

TEST(BitmapFont, Psf2GlyphsGoToTheGridDotForPixel) {
  const TBitmapFont font = ParseBitmapFont(Psf2(), "tiny.psfu");
  EXPECT_EQ(font.Height, 8);
  EXPECT_EQ(font.Characters.size(), 4u);  // А, у, y, ─; the sequence stands for none
  const TBitmapDots dots(font, 3, Cp866());
  EXPECT_EQ(Text(dots.Dots(A).value()), Text(PrintedA));
  EXPECT_EQ(Text(dots.Dots(U).value()), Text(PrintedU));
  EXPECT_EQ(Text(dots.Dots(Line).value()), Text(PrintedLine));
  EXPECT_EQ(dots.Dots(129), std::nullopt) << "Б is not in the font";
  EXPECT_EQ(dots.Dots('y'), dots.Dots(U)) << "the table gives one glyph two characters";
  // On paper: both stand on pin 7, the tail below.
  EXPECT_TRUE(HasDescender(PrintedA));
  EXPECT_TRUE(HasDescender(PrintedU));
}

TEST(BitmapFont, Psf1AndGzipReadAsTheSameFont) {
  TTempDir dir;
  // PSF 1 with a table: 256 glyphs, А at 0, у at 1, the rest blank.
  std::string psf1 = std::string("\x36\x04\x02\x08", 4) + Rows(CapitalA) + Rows(SmallU) +
                     std::string(254 * 8, '\0');
  psf1 += std::string("\x10\x04\xFF\xFF", 4) + std::string("\x43\x04\xFF\xFF", 4);
  for (int i = 2; i < 256; ++i) psf1 += "\xFF\xFF";
  // Without a table the positions are CP866 codes.
  std::string bare = std::string("\x36\x04\x00\x08", 4) + std::string(256 * 8, '\0');
  bare.replace(4 + A * 8, 8, Rows(CapitalA));
  bare.replace(4 + U * 8, 8, Rows(SmallU));

  for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
           {"psf1", psf1},
           {"bare psf1", bare},
           {"gzip psf1", Gzipped(psf1, dir / "a.gz")},
           {"gzip psf2", Gzipped(Psf2(), dir / "b.gz")}}) {
    SCOPED_TRACE(name);
    const TBitmapDots dots(ParseBitmapFont(bytes, name), 3, Cp866());
    EXPECT_EQ(Text(dots.Dots(A).value()), Text(PrintedA));
    EXPECT_EQ(Text(dots.Dots(U).value()), Text(PrintedU));
  }
  // From a file, as the dialog and --make read it.
  WriteFileBytes(dir / "font.psf.gz", Gzipped(Psf2(), dir / "c.gz"));
  EXPECT_EQ(TBitmapDots(ReadBitmapFont(dir / "font.psf.gz"), 3, Cp866()).Dots(A), PrintedA);
}

// A BDF font: a cell of 8 rows, 7 above the baseline; each glyph placed by its BBX.
std::string Bdf(const std::string& registry, const std::string& encoding, int a, int u) {
  std::string text =
      "STARTFONT 2.1\nFONT -test-tiny\nSIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 -1\n"
      "STARTPROPERTIES 4\nFONT_ASCENT 7\nFONT_DESCENT 1\n"
      "CHARSET_REGISTRY \"" +
      registry + "\"\nCHARSET_ENCODING \"" + encoding + "\"\nENDPROPERTIES\nCHARS 2\n";
  // А: 7 by 7 from the baseline up, one column in.
  text += "STARTCHAR A\nENCODING " + std::to_string(a) +
          "\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 7 7 0 0\nBITMAP\n";
  for (int y = 0; y < 7; ++y) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(Rows({CapitalA[y]})[0]));
    text += std::string(hex) + "\n";
  }
  text += "ENDCHAR\n";
  // у: from one row below the baseline.
  text += "STARTCHAR u\nENCODING " + std::to_string(u) + "\nDWIDTH 8 0\nBBX 8 6 0 -1\nBITMAP\n";
  for (int y = 2; y < 8; ++y) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(Rows({SmallU[y]})[0]));
    text += std::string(hex) + "\n";
  }
  return text + "ENDCHAR\nENDFONT\n";
}

TEST(BitmapFont, BdfGlyphsByTheirEncoding) {
  for (const auto& [name, bdf] : std::vector<std::pair<std::string, std::string>>{
           {"Unicode", Bdf("ISO10646", "1", 0x410, 0x443)},
           {"KOI8-R", Bdf("KOI8", "R", 0xE1, 0xD5)}}) {
    SCOPED_TRACE(name);
    const TBitmapFont font = ParseBitmapFont(bdf, "tiny.bdf");
    EXPECT_EQ(font.Height, 8);
    EXPECT_EQ(font.Baseline, 7);
    const TBitmapDots dots(font, 3, Cp866());
    EXPECT_EQ(Text(dots.Dots(A).value()), Text(PrintedA));
    EXPECT_EQ(Text(dots.Dots(U).value()), Text(PrintedU));
  }
}

TEST(BitmapFont, AFileThatIsNoSuchFontIsRefusedWithItsNameAndWhy) {
  TTempDir dir;
  std::string cut = Psf2();
  cut.resize(60);
  std::string badGzip = Gzipped(Psf2(), dir / "x.gz");
  badGzip.resize(badGzip.size() / 2);
  const std::string bdf = Bdf("ISO10646", "1", 0x410, 0x443);
  std::string badRow = bdf;
  badRow.replace(badRow.find("BITMAP\n") + 7, 2, "zz");
  struct Case {
    const char* Name;
    std::string Bytes;
    std::string Reason;
  };
  const std::vector<Case> cases = {
      {"empty", "", "файл пуст"},
      {"text", "hello, world\n", "неизвестный формат"},
      {"a download font", "\x1B\x26\x00\x41\x41", "неизвестный формат"},
      {"cut short", cut, "файл обрывается раньше, чем должен"},
      {"bad gzip", badGzip, "сжатые данные gzip испорчены или обрезаны"},
      {"bad PSF 2 header", Psf2().replace(20, 4, Le32(7)), "заголовок PSF 2 испорчен"},
      {"bad BDF row", badRow, "строка точек испорчена в строке 18"},
      {"unknown charset", Bdf("NOSUCH", "9", 1, 2), "неизвестная кодировка NOSUCH-9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = dir / "font";
    WriteFileBytes(path, c.Bytes);
    try {
      ReadBitmapFont(path);
      ADD_FAILURE() << "read";
    } catch (const EBitmapFontError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Файл «" + path + "» не является шрифтом PSF или BDF: " + c.Reason);
    }
  }
  const std::string missing = dir / "missing.psf";
  EXPECT_THROW(
      {
        try {
          ReadBitmapFont(missing);
        } catch (const EBitmapFontError& e) {
          EXPECT_EQ(std::string(e.what()),
                    "Не удается открыть файл «" + missing + "»: No such file or directory");
          throw;
        }
      },
      EBitmapFontError);
}

// Why the font is refused; "read" when it is not.
std::string Refusal(const std::string& bytes, const std::string& name) {
  try {
    ParseBitmapFont(bytes, name);
    return "read";
  } catch (const EBitmapFontError& e) {
    return e.what();
  }
}

// Numbers at the ends of int's range are refused, or bounded, without an
// overflow: the sums of a cell's height and of a glyph's place and size.
TEST(BitmapFont, BdfNumbersAtTheEndsOfTheirRangeAreRefusedOrBounded) {
  const auto changed = [](std::string text, const std::string& line, const std::string& instead) {
    return text.replace(text.find(line), line.size(), instead);
  };
  const std::string bdf = Bdf("ISO10646", "1", 0x410, 0x443);
  const std::string boxOnly = changed(bdf, "FONT_ASCENT 7\n", "");
  const std::pair<std::string, std::string> refused[] = {
      {changed(bdf, "BBX 7 7 0 0", "BBX 8 8 -2147483648 -2147483648"),
       "размеры символа вне пределов"},
      {changed(bdf, "BBX 7 7 0 0", "BBX 8 8 2147483647 0"), "размеры символа вне пределов"},
      {changed(bdf, "FONT_ASCENT 7", "FONT_ASCENT 2147483647"), "не указана высота символов"},
      {changed(bdf, "FONT_DESCENT 1", "FONT_DESCENT 2147483647"), "не указана высота символов"},
      {changed(boxOnly, "FONTBOUNDINGBOX 8 8 0 -1", "FONTBOUNDINGBOX 8 8 0 2147483647"),
       "не указана высота символов"},
  };
  for (const auto& [bytes, reason] : refused) {
    const std::string said = Refusal(bytes, "tiny.bdf");
    EXPECT_TRUE(said.starts_with("Файл «tiny.bdf» не является шрифтом PSF или BDF: " + reason +
                                 " в строке "))
        << said;
  }
  // An advance as large as int goes makes a cell as wide as a glyph may be.
  const TBitmapFont wide = ParseBitmapFont(
      changed(bdf, "DWIDTH 8 0\nBBX 7 7 0 0", "DWIDTH 2147483647 0\nBBX 7 7 -1 0"), "wide.bdf");
  EXPECT_EQ(wide.Find(0x410)->Width, 256);
}

// UTF-8 of one character.
std::string Utf8(char32_t c) {
  std::string bytes;
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  if (c < 0x800) {
    bytes += static_cast<char>(0xC0 | c >> 6);
  } else if (c < 0x10000) {
    bytes += static_cast<char>(0xE0 | c >> 12);
    bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | c >> 18);
    bytes += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
  }
  return bytes + static_cast<char>(0x80 | (c & 0x3F));
}

// A PSF 2 font of one 256 by 256 glyph that stands for `characters` characters.
std::string BigGlyphPsf2(int characters) {
  std::string bytes = "\x72\xB5\x4A\x86" + Le32(0) + Le32(32) + Le32(1) + Le32(1) + Le32(32 * 256) +
                      Le32(256) + Le32(256) + std::string(32 * 256, '\x55');
  for (int i = 0; i < characters; ++i) bytes += Utf8(0x10000 + static_cast<char32_t>(i));
  return bytes + "\xFF";
}

// A BDF font `count` blank glyphs, each a cell of 256 by 256.
std::string BlankBdf(int count) {
  std::string text =
      "STARTFONT 2.1\nFONTBOUNDINGBOX 256 256 0 0\nFONT_ASCENT 256\nFONT_DESCENT 0\nCHARS " +
      std::to_string(count) + "\n";
  for (int i = 0; i < count; ++i) {
    text += "STARTCHAR c\nENCODING " + std::to_string(0x4E00 + i) +
            "\nDWIDTH 256 0\nBBX 0 0 0 0\nBITMAP\nENDCHAR\n";
  }
  return text + "ENDFONT\n";
}

// What a font costs is bounded: a glyph that stands for many characters is
// kept once, and a font with more characters or more pixels in its cells
// than any real one is refused with the reason, not read into all memory.
TEST(BitmapFont, AFontCostsWhatItsGlyphsAreAndNoMore) {
  const TBitmapFont shared = ParseBitmapFont(BigGlyphPsf2(100'000), "shared.psfu");
  EXPECT_EQ(shared.Glyphs.size(), 1u);
  EXPECT_EQ(shared.Characters.size(), 100'000u);
  EXPECT_EQ(shared.Find(0x10000), shared.Find(0x10000 + 99'999));

  const std::pair<std::string, std::string> refused[] = {
      {BigGlyphPsf2(1'000'000), "в нём больше 131072 символов"},
      {BlankBdf(100'000), "в его символах больше 67108864 точек"},
  };
  for (const auto& [bytes, reason] : refused) {
    EXPECT_EQ(Refusal(bytes, "big"), "Шрифт «big» слишком велик: " + reason);
  }
}

// A table of many empty entries, none with a sequence, is read in one pass
// over it, at once: before, each entry looked for a sequence as far as the
// file's end, and this 8 MB font took minutes.
TEST(BitmapFont, ATableOfManyEntriesIsReadInOnePass) {
  constexpr std::uint32_t count = 4'000'000;
  std::string bytes =
      "\x72\xB5\x4A\x86" + Le32(0) + Le32(32) + Le32(1) + Le32(count) + Le32(1) + Le32(1) + Le32(1);
  bytes += std::string(count, '\x80');  // one-dot glyphs of one row
  bytes += "A\xFF";                     // the first stands for A
  bytes += std::string(count - 1, '\xFF');
  auto reading =
      std::async(std::launch::async, [&] { return ParseBitmapFont(bytes, "many.psfu"); });
  // Only to catch a read that takes far longer than the second it needs.
  ASSERT_EQ(reading.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  const TBitmapFont font = reading.get();
  EXPECT_EQ(font.Characters.size(), 1u);
  EXPECT_NE(font.Find(U'A'), nullptr);
}

// A FIFO is refused at once, not waited on for a writer.
TEST(BitmapFont, AFifoIsRefusedAtOnce) {
  TTempDir dir;
  const std::string fifo = dir / "font.psf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto reading = std::async(std::launch::async, [&] {
    try {
      ReadBitmapFont(fifo);
      return std::string("read");
    } catch (const EBitmapFontError& e) {
      return std::string(e.what());
    }
  });
  // Only to end a wait that would not end: a writer lets the reader go.
  const bool answered = reading.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  if (!answered) ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
  EXPECT_TRUE(answered);
  EXPECT_EQ(reading.get(),
            "Файл «" + fifo + "» не является шрифтом PSF или BDF: это не обычный файл");
}

}  // namespace
