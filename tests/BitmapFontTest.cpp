#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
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
  EXPECT_EQ(font.Glyphs.size(), 4u);  // А, у, y, ─; the sequence stands for none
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

}  // namespace
