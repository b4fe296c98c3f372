/*
 * Checks how a line of character codes is turned into a picture of what the printer would print.
 * Small builders make the input: dot lists become symbols or raw symbol records, records become a
 * font, and code ranges become strings of bytes. The code under test answers with cells (place and
 * origin of each character), dots marked foul where two touch in a row, and a notice in Russian
 * when the header lacks a needed command. The cases start from a drawn symbol, a font built by
 * hand, a font encoded and parsed back, or a whole printer job. Dots are compared as ordered
 * lists, so the order in which they are produced matters too.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "AdjacentDots.h"
#include "Dots.h"
#include "FontBytes.h"
#include "TempDir.h"
#include "TestLine.h"

// Readable failure messages.
void PrintTo(const TPrintedDot& d, std::ostream* os) {
  *os << "(" << d.X << ", " << d.Y << (d.Foul ? ", foul)" : ")");
}
// A pair holds just its left column; the right one is that plus 1.
void PrintTo(const TAdjacentDots& p, std::ostream* os) {
  *os << "(row " << p.Row << ", columns " << p.LeftColumn << "-" << p.LeftColumn + 1 << ")";
}

namespace {

using TDotList = std::vector<std::pair<int, int>>;  // (column, row)

// The expected texts name rows and columns but no code, so 65 serves for every case.
TESymbol Drawn(const TDotList& dots) {
  TESymbol symbol(65);
  symbol.Dots = Dots(dots);
  return symbol;
}

// The codes first..last, as the test line prints them.
std::string Codes(int first, int last) {
  // The counter is an int because codes go past 127: a signed char could never reach a last code
  // of 200. Codes from 128 up may become negative chars, so whoever reads the string has to go
  // back through unsigned char.
  std::string codes;
  for (int code = first; code <= last; ++code) codes.push_back(static_cast<char>(code));
  return codes;
}

// Dots in columns 1 to 11, the full width of a symbol.
TDotList Row(int row) {
  TDotList dots;
  for (int c = 1; c <= 11; ++c) dots.push_back({c, row});
  return dots;
}

// Pairs and text count differently: a run of n dots gives n - 1 overlapping pairs, while the text
// names the run once.
struct AdjacentCase {
  const char* Name;
  TDotList Dots;
  std::vector<TAdjacentDots> Pairs;  // (row, left column)
  std::string Text;
};

// In row 2, dots in columns 1, 2, 3, 7 and 8 give pairs starting at 1, 2 and 7, and the text folds
// them into "1–3, 7 и 8". A row with a single pair gets the wording "не напечатает обе", a longer
// run or several groups get "напечатает не все". Rows are joined by a newline, with none after the
// last.
TEST(AdjacentDots, PairsInARowAndTheWarning) {
  const std::vector<AdjacentCase> cases = {
      {"none", {}, {}, ""},
      {"apart and above each other", {{1, 5}, {3, 5}, {3, 4}, {3, 6}, {11, 1}}, {}, ""},
      {"one pair",
       {{3, 5}, {4, 5}},
       {{5, 3}},
       "Строка 5: точки в соседних столбцах 3 и 4 — принтер не напечатает обе."},
      {"pairs in different rows",
       {{10, 1}, {11, 1}, {3, 5}, {4, 5}, {6, 5}},
       {{1, 10}, {5, 3}},
       "Строка 1: точки в соседних столбцах 10 и 11 — принтер не напечатает обе.\n"
       "Строка 5: точки в соседних столбцах 3 и 4 — принтер не напечатает обе."},
      {"runs in one row",
       {{1, 2}, {2, 2}, {3, 2}, {7, 2}, {8, 2}},
       {{2, 1}, {2, 2}, {2, 7}},
       "Строка 2: точки в соседних столбцах 1–3, 7 и 8 — принтер напечатает не все."},
      {"full row",
       Row(8),
       {{8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 6}, {8, 7}, {8, 8}, {8, 9}, {8, 10}},
       "Строка 8: точки в соседних столбцах 1–11 — принтер напечатает не все."},
  };
  for (const auto& c : cases) {
    const TESymbol symbol = Drawn(c.Dots);
    EXPECT_EQ(AdjacentDots(symbol), c.Pairs) << c.Name;
    EXPECT_EQ(AdjacentDotsText(symbol), c.Text) << c.Name;
  }
}

// Column c goes to Columns[c - 1] and row r to bit r - 1, so {1, 8} sets 0x80 in the first byte
// and {2, 1} sets 0x01 in the second. Columns must be 1 to 11 and rows 1 to 8. The attribute is
// stored as given, so a test can pair dots with a byte the writer would not choose for them.
TSymbolRecord Definition(std::uint8_t attribute, const TDotList& dots) {
  TSymbolRecord definition{attribute, {}};
  for (auto [c, r] : dots) definition.Columns[c - 1] |= static_cast<std::uint8_t>(1 << (r - 1));
  return definition;
}

// The range follows from the number of definitions: 51 of them from code 120 end at 170.
TDownloadFont Font(int first, std::vector<TSymbolRecord> definitions, HeaderOptions options = {}) {
  TDownloadFont font;
  font.Options = options;
  font.FirstCode = first;
  // Has to come before the move below, which takes the contents out of the parameter.
  font.LastCode = first + static_cast<int>(definitions.size()) - 1;
  font.Definitions = std::move(definitions);
  // One flag per definition, counted on the member because the parameter has been moved from by
  // now.
  font.LeftToPrinter.assign(font.Definitions.size(), false);
  return font;
}

// Expected dots go column by column, and from the top down within a column: (21, 7), (21, 8), then
// (22, 8).
struct DotsCase {
  const char* Name;
  TSymbolRecord Definition;
  std::vector<TPrintedDot> Dots;  // of the second character, at x 12
};

// With bit 7 set a dot's y is 8 - row, with it clear 9 - row; x is the cell's left edge plus
// column - 1. So row 5, column 3 of the second cell with bit 7 set lands at (12 + 2, 8 - 5) = (14,
// 3).
TEST(PrintedTestLine, DotsLandOnThePinsBitSevenChooses) {
  const std::vector<DotsCase> cases = {
      // Top pins: row 8 on pin 1 (y 0), row 1 on pin 8 (y 7).
      {"bit 7 set", Definition(0x80, {{1, 8}, {2, 1}}), {{12, 0, false}, {13, 7, false}}},
      // Bottom pins: everything a row lower.
      {"bit 7 clear", Definition(0x00, {{1, 8}, {2, 1}}), {{12, 1, false}, {13, 8, false}}},
      {"adjacent pair marked, dot apart not",
       Definition(0x80, {{3, 5}, {4, 5}, {6, 5}}),
       {{14, 3, true}, {15, 3, true}, {17, 3, false}}},
      {"pairs in different rows",
       Definition(0x00, {{10, 1}, {11, 1}, {10, 2}}),
       {{21, 7, false}, {21, 8, true}, {22, 8, true}}},
  };
  for (const auto& c : cases) {
    // Code 64 is blank: it moves the character under test to x 12 and adds no dots of its own, so
    // the line's dots are those of the case alone.
    const TPrintedLine line =
        PrintedTestLine(Font(64, {Definition(0x00, {}), c.Definition}), Codes(64, 65));
    EXPECT_EQ(line.Dots, c.Dots) << c.Name;
    ASSERT_EQ(line.Cells.size(), 2u);
    EXPECT_EQ(line.Cells[1].X, 12) << c.Name;
    EXPECT_EQ(line.Cells[1].Descender, (c.Definition.Attribute & 0x80) != 0) << c.Name;
    EXPECT_EQ(line.Notice, "") << c.Name;
  }
}

TEST(PrintedTestLine, FullRowIsAllMarked) {
  const auto line = PrintedTestLine(Font(65, {Definition(0x80, Row(4))}), Codes(65, 65));
  ASSERT_EQ(line.Dots.size(), 11u);
  // Row 4 on the top pins is y 8 - 4 = 4. The end dots have one neighbour and the others two;
  // either is enough to be foul.
  for (int c = 0; c < 11; ++c) EXPECT_EQ(line.Dots[c], (TPrintedDot{c, 4, true}));
}

TEST(PrintedTestLine, WrapsAfter80Characters) {
  // One dot top left in every character, 169 characters: lines of 80, 80 and 9.
  const auto line =
      PrintedTestLine(Font(32, std::vector(169, Definition(0x00, {{1, 8}}))), Codes(32, 200));
  EXPECT_EQ(line.LineCount(), 3);
  EXPECT_EQ(line.Width(), 80 * 12);
  // Two full line pitches of 12 rows, then the nine pin rows of the last line: 33.
  EXPECT_EQ(line.Height(), 2 * 12 + 9);
  ASSERT_EQ(line.Dots.size(), 169u);
  // With one dot per character, a dot and its cell share an index. Index 168 is 2 * 80 + 8, so it
  // is the ninth character of the third line: x 8 * 12 = 96, y 2 * 12 + 1 = 25.
  for (auto [index, x, y] :
       {std::tuple{0, 0, 1}, {79, 79 * 12, 1}, {80, 0, 13}, {168, 8 * 12, 25}}) {
    EXPECT_EQ(line.Cells[index].Code, 32 + index);
    EXPECT_EQ(line.Dots[index], (TPrintedDot{x, y, false})) << index;
  }
}

// The options are filled by position: the second is ESC : 0 0 0, the third ESC % 1, the fourth ESC
// 6 and the fifth ESC &. Reordering the fields of HeaderOptions would silently change what these
// cases test.
struct HeaderCase {
  const char* Name;
  HeaderOptions Options;
  int First;
  int Last;
  std::vector<int> PrintedCodes;
  bool LeftToPrinter;
  std::string Notice;
};

TEST(PrintedTestLine, HeaderDecidesWhatThePrinterPrints) {
  // Joins ranges that include both ends: {120, 127} and {160, 170} give 8 + 11 = 19 codes.
  auto codes = [](std::initializer_list<std::pair<int, int>> ranges) {
    std::vector<int> all;
    for (auto [a, b] : ranges)
      for (int c = a; c <= b; ++c) all.push_back(c);
    return all;
  };
  const std::string noEsc6 =
      "Без команды ESC 6 коды 128–159 — управляющие: принтер их не напечатает.";
  const std::string noEsc25 =
      "Без команды ESC % 1 принтер напечатает свои встроенные символы, а не загруженные.";
  const std::string noEsc26 =
      "Без команды ESC & принтер ничего не загрузит: описания символов он примет за текст и "
      "команды, а пробную строку напечатает не теми символами, что нарисованы.";
  // Notices do not simply add up. With no commands at all, the one about ESC & stands in for the
  // one about ESC % 1, and the one about ESC 6 follows after a space.
  const std::vector<HeaderCase> cases = {
      {"all commands", {}, 120, 170, codes({{120, 170}}), false, ""},
      {"no ESC 6, codes 128..159 print nothing",
       {true, true, true, false, true},
       120,
       170,
       codes({{120, 127}, {160, 170}}),
       false,
       noEsc6},
      {"no ESC 6, no such codes",
       {true, true, true, false, true},
       160,
       170,
       codes({{160, 170}}),
       false,
       ""},
      {"no ESC % 1", {true, true, false, true, true}, 120, 170, codes({{120, 170}}), true, noEsc25},
      {"no ESC &", {true, true, true, true, false}, 120, 170, codes({{120, 170}}), true, noEsc26},
      {"none of them",
       {false, false, false, false, false},
       120,
       170,
       codes({{120, 127}, {160, 170}}),
       true,
       noEsc26 + " " + noEsc6},
  };
  for (const auto& c : cases) {
    const auto line = PrintedTestLine(
        Font(120, std::vector(51, Definition(0x00, {{1, 8}})), c.Options), Codes(c.First, c.Last));
    std::vector<int> printed;
    for (const auto& cell : line.Cells) {
      printed.push_back(cell.Code);
      EXPECT_EQ(cell.LeftToPrinter, c.LeftToPrinter) << c.Name << cell.Code;
    }
    EXPECT_EQ(printed, c.PrintedCodes) << c.Name;
    // Control codes take no room: the cells stay side by side.
    for (std::size_t i = 0; i < line.Cells.size(); ++i)
      EXPECT_EQ(line.Cells[i].X, 12 * static_cast<int>(i));
    // Characters left to the printer keep their cells but contribute no dots; a downloaded one
    // here has exactly one.
    EXPECT_EQ(line.Dots.size(), c.LeftToPrinter ? 0u : line.Cells.size()) << c.Name;
    EXPECT_EQ(line.Notice, c.Notice) << c.Name;
  }
}

// Codes outside the file's range print the printer's own characters, which
// the picture names, where ESC : copied them to RAM; without it, whatever the
// printer's RAM holds, and the notice says so.
TEST(PrintedTestLine, CodesTheFileDoesNotDefineAreNotDrawn) {
  const auto line = PrintedTestLine(Font(65, {Definition(0x00, {{1, 8}})}), Codes(64, 66));
  ASSERT_EQ(line.Cells.size(), 3u);
  EXPECT_TRUE(line.Cells[0].LeftToPrinter);
  EXPECT_FALSE(line.Cells[1].LeftToPrinter);
  EXPECT_TRUE(line.Cells[2].LeftToPrinter);
  EXPECT_EQ(line.Cells[0].Character, U'@');
  // Code 64 is not drawn but still takes its 12 half-steps, so the dot of 65 is at x 12.
  EXPECT_EQ(line.Dots, (std::vector<TPrintedDot>{{12, 1, false}}));
  EXPECT_EQ(line.Notice, "");

  HeaderOptions noCopy;
  noCopy.CopyRomToRam = false;
  const auto unknown =
      PrintedTestLine(Font(65, {Definition(0x00, {{1, 8}})}, noCopy), Codes(64, 66));
  // 0 means the character is not known.
  EXPECT_EQ(unknown.Cells[0].Character, 0u);
  EXPECT_EQ(unknown.Notice,
            "Кодов вне диапазона 65–65 в файле нет: для них принтер напечатает то, что уже есть в "
            "его памяти.");
}

struct LeftCase {
  const char* Name;
  HeaderOptions Options;
  std::string Notice;
};

// Codes left to the printer print its own characters; without a copy of them in
// RAM they print whatever is there, and the line says so.
TEST(PrintedTestLine, CodesLeftToThePrinterAreItsOwn) {
  const std::string noCopy =
      "Без команды ESC : 0 0 0 коды, оставленные принтеру, напечатаются не его символами, а тем, "
      "что окажется в его памяти.";
  const std::vector<LeftCase> cases = {
      {"all commands", {}, ""},
      {"no ESC : 0 0 0", {true, false, true, true, true}, noCopy},
      {"no ESC : 0 0 0 and no ESC % 1: the printer's own set anyway",
       {true, false, false, true, true},
       "Без команды ESC % 1 принтер напечатает свои встроенные символы, а не загруженные."},
  };
  // Each code gets one dot at the top left (indices count from 0, so [0][7] is column 1, row 8).
  // With 67 and 68 left to the printer, four dots remain.
  TSymbolList symbols;
  symbols.Build(65, 70);
  for (int code = 65; code <= 70; ++code) symbols.ForCode(code).Dots[0][7] = 1;
  symbols.ForCode(67).LeftToPrinter = true;
  symbols.ForCode(68).LeftToPrinter = true;
  for (const auto& c : cases) {
    // The font goes through its bytes, so which codes are left to the printer must survive
    // encoding and parsing.
    const auto line = PrintedTestLine(
        ParseDownloadFont(EncodeDownloadFont(c.Options, 65, 70, symbols), "MyFont.fnt"),
        Codes(65, 70));
    std::vector<int> downloaded;
    for (const auto& cell : line.Cells) {
      if (!cell.LeftToPrinter) downloaded.push_back(cell.Code);
    }
    // Without ESC % 1 the printer's own set is in use, so this split between downloaded and left
    // codes does not apply.
    if (c.Options.SelectUserDefinedSet) {
      EXPECT_EQ(downloaded, (std::vector<int>{65, 66, 69, 70})) << c.Name;
      EXPECT_EQ(line.Dots.size(), 4u) << c.Name;
    }
    EXPECT_EQ(line.Cells.size(), 6u) << "the whole range is printed: " << c.Name;
    EXPECT_EQ(line.Notice, c.Notice) << c.Name;
  }
  EXPECT_EQ(LeftToPrinterNotice({true, false, true, true, true}, false), "");
}

TEST(PrintedTestLine, ShowsTheFileAsWritten) {
  TSymbolList symbols;
  symbols.Build(65, 66);
  symbols.ForCode(66).Dots[0][0] = 1;  // row 1: the writer sets bit 7
  const std::string bytes = EncodeDownloadFont({}, 65, 66, symbols);
  const auto line = PrintedTestLine(ParseDownloadFont(bytes, "MyFont.fnt"), Codes(65, 66));
  // Row 1 with bit 7 set is y 8 - 1 = 7; with the bit clear it would be 8.
  EXPECT_EQ(line.Dots, (std::vector<TPrintedDot>{{12, 7, false}}));
}

// A character opened from a file is shown at the pins its attribute byte
// selects, as the printer prints it, until it is drawn anew.
TEST(PrintedCharacters, ACharacterReadFromAFileIsShownAtThePinsItsByteSelects) {
  TESymbol symbol(65);
  // 0x8B has bit 7 set although row 1 is empty, a case where the writer itself leaves the bit
  // clear. That makes it visible which byte the picture uses.
  ReadSymbolData(Definition(0x8B, {{1, 8}}), symbol);
  TPrintedLine line = PrintedCharacters({symbol});
  ASSERT_EQ(line.Cells.size(), 1u);
  EXPECT_TRUE(line.Cells[0].Descender);
  EXPECT_EQ(line.Dots, (std::vector<TPrintedDot>{{0, 0, false}})) << "row 8 on pin 1";

  // After this change the byte read no longer counts. Row 1 is still empty, so bit 7 is clear and
  // the old dot moves from y 0 to y 1 along with the new one.
  symbol.Dots[2][7] = 1;
  line = PrintedCharacters({symbol});
  EXPECT_FALSE(line.Cells[0].Descender) << "drawn anew: the writer's byte";
  EXPECT_EQ(line.Dots, (std::vector<TPrintedDot>{{0, 1, false}, {2, 1, false}}));
}

TEST(PrintedTestLine, ASampleTextMixesTheFontsCharactersAndThePrintersOwn) {
  // "A\tBA": a control code takes no room; B and the printer's own characters keep their places.
  const auto line =
      PrintedTestLine(Font(65, {Definition(0x00, {{1, 8}})}), std::string_view("A\tBA\x86", 5));
  // The tab yields no cell, so the four cells are A, B, A and 0x86, the last at x 3 * 12 = 36.
  // 0x86 prints because the default options include ESC 6.
  std::vector<std::pair<int, bool>> cells;  // code, left to the printer
  for (const auto& cell : line.Cells) cells.push_back({cell.Code, cell.LeftToPrinter});
  EXPECT_EQ(cells, (std::vector<std::pair<int, bool>>{
                       {65, false}, {66, true}, {65, false}, {0x86, true}}));
  EXPECT_EQ(line.Cells[3].X, 36);
  EXPECT_EQ(line.Dots, (std::vector<TPrintedDot>{{0, 1, false}, {24, 1, false}}));
  EXPECT_EQ(line.Notice, "") << "the printer's own characters are known: it copied them to RAM";
}

}  // namespace

namespace {

// A sample text's glyphs come before it in ESC & blocks; a CR goes back over
// the line and an LF to the next, as the printer takes them.
TEST(PrintedTestLine, GlyphsDownloadedBeforeTheTextPrintAsTheFontsOwn) {
  const TSymbolRecord glyph = Definition(0x00, {{2, 8}});
  // The block names its first and last code, here both 0xB0, and then carries one record's bytes.
  std::string codes = std::string(DefineCommand) + "\xB0\xB0";
  for (const std::uint8_t byte : glyph.Bytes()) codes.push_back(static_cast<char>(byte));
  codes += "A\xB0\r\n\xB0";
  const auto line = PrintedTestLine(Font(65, {Definition(0x00, {{1, 8}})}), codes);
  std::vector<std::tuple<int, int, int, bool>> cells;  // code, line, x, left to the printer
  for (const auto& cell : line.Cells)
    cells.push_back({cell.Code, cell.Line, cell.X, cell.LeftToPrinter});
  EXPECT_EQ(cells, (std::vector<std::tuple<int, int, int, bool>>{
                       {65, 0, 0, false}, {0xB0, 0, 12, false}, {0xB0, 1, 0, false}}));
  // The glyph's dot is in column 2, so it is at 12 + 1 = 13 on the first line. On the second it is
  // at x 1 and y 12 + 1 = 13.
  EXPECT_EQ(line.Dots, (std::vector<TPrintedDot>{{0, 1, false}, {13, 1, false}, {1, 13, false}}));
  EXPECT_EQ(line.Notice, "") << "the downloaded code is no code outside the file's range";
}

// A whole job as the filter sends it: the printer's table, the font, text.
TEST(PrintedJob, TheRomsCharactersTheFontsAndOverprintedPasses) {
  // The length is given because the bytes include zeros, at which a plain literal would end. The
  // same 0xF2 is sent before and after this sequence to show the change of table.
  const std::string pc866 = "\x1B(t" + std::string("\x03\x00\x01\x0E\x00", 5) + "\x1Bt\x01";
  // The 0x85 comes before ESC 6 and makes no cell, so the second 0xF2 stands at x 12.
  std::string job = "\xF2\x85" + pc866 + "\xF2\r\n";
  // The font: every header command, a definition of A.
  job += HeaderBytes() + "AA";
  // The two letters before these bytes are the block's first and last code.
  for (const std::uint8_t byte : Definition(0x00, {{1, 8}}).Bytes()) {
    job.push_back(static_cast<char>(byte));
  }
  // The 2, C and F are written as hex because, as plain characters, they would be read as further
  // digits of the escape before them. The CR has no LF, so the last B returns to x 0 on the same
  // line. The commands after it and the form feed add no cells.
  job += "AB\x85\rB\x1B\x32\x1B\x43\x46\f";
  const TPrintedLine printed = PrintedJob(job);
  std::vector<std::tuple<int, int, int, bool, char32_t>> cells;
  for (const auto& cell : printed.Cells) {
    cells.push_back({cell.Code, cell.Line, cell.X, cell.LeftToPrinter, cell.Character});
  }
  EXPECT_EQ(cells, (std::vector<std::tuple<int, int, int, bool, char32_t>>{
                       // From power-on, PC437, and codes 128..159 are commands.
                       {0xF2, 0, 0, true, U'≥'},
                       {0xF2, 0, 12, true, U'Є'},
                       // The font's A, the printer's own B and, with ESC 6, its 0x85.
                       {'A', 1, 0, false, 0},
                       {'B', 1, 12, true, U'B'},
                       {0x85, 1, 24, true, U'Е'},
                       // After a CR, over the line again.
                       {'B', 1, 0, true, U'B'}}));
  EXPECT_EQ(printed.Dots, (std::vector<TPrintedDot>{{0, 13, false}}));
}

}  // namespace
