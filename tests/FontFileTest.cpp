/*
 * Checks the bytes of a download font and how they reach the disk. The encoding tests build a
 * TSymbolList, set dots or leave codes to the printer, and compare what EncodeDownloadFont returns
 * with bytes put together by hand or from the header table. Single characters go through
 * WriteSymbolData alone. The file tests share a fixture with a temporary directory and a blank
 * font, and look at both the file's content and the directory's entries, so that a stray file
 * shows as well as a damaged one.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <vector>

#include "Dots.h"
#include "FontFile.h"
#include "TempDir.h"

namespace {

// Sixteen bytes, five commands of 3, 5, 3, 2 and 3 bytes. The two code bytes that follow bring the
// first definition to offset 18.
const std::string AllHeaders = Bytes({0x1B, 0x78, 0x00, 0x1B, 0x3A, 0x00, 0x00, 0x00, 0x1B, 0x25,
                                      0x01, 0x1B, 0x36, 0x1B, 0x26, 0x00});

TEST(DownloadFont, HeaderHoldsTheChosenCommandsInFixedOrder) {
  TSymbolList symbols;
  symbols.Build(65, 65);
  const std::string rest = Bytes({65, 65, 0x64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // What the printer must receive, written out here rather than taken from the writer's table.
  EXPECT_EQ(EncodeDownloadFont({}, 65, 65, symbols), AllHeaders + rest) << "all on";
  // With no command at all the file still starts with the first and last codes, since these belong
  // to the block and not to the header.
  EXPECT_EQ(EncodeDownloadFont({false, false, false, false, false}, 65, 65, symbols), rest)
      << "all off";
  // Each command left out alone: the others stay, in their order.
  for (const THeaderCommand& off : HeaderCommands) {
    HeaderOptions options;
    options.*off.Flag = false;
    std::string header;
    for (const THeaderCommand& command : HeaderCommands) {
      // Both loops refer to the same table's elements, so comparing addresses singles out the
      // omitted command.
      if (&command != &off) header += command.Bytes;
    }
    EXPECT_EQ(EncodeDownloadFont(options, 65, 65, symbols), header + rest) << "no " << off.Name;
  }
}

TEST(DownloadFont, DefaultFontIs1554BytesOfBlankCharacters) {
  TSymbolList symbols;
  symbols.Build(128, 255);
  const std::string file = EncodeDownloadFont(HeaderOptions{}, 128, 255, symbols);
  // 16 header bytes, 2 codes and 128 characters of 12 bytes: 18 + 1536 = 1554. A wrong size ends
  // the test here, before the file is cut into records.
  ASSERT_EQ(file.size(), 1554u);
  EXPECT_EQ(file.substr(0, 18), AllHeaders + Bytes({128, 255}));
  for (std::size_t at = 18; at < file.size(); at += 12) {
    EXPECT_EQ(file.substr(at, 12), Bytes({0x64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << at;
  }
}

// Codes 65..72, each with a dot of its own so that a misplaced definition shows.
TSymbolList EightCodesLeaving(const std::vector<int>& left) {
  TSymbolList symbols;
  symbols.Build(65, 72);
  for (int code = 65; code <= 72; ++code) {
    // Row 8 of column code - 64: code 65 gets column 1, code 72 column 8.
    symbols.ForCode(code).Dots[code - 65][7] = 1;
    symbols.ForCode(code).LeftToPrinter = std::find(left.begin(), left.end(), code) != left.end();
  }
  return symbols;
}

struct BlocksCase {
  const char* Name;
  HeaderOptions Options;
  std::vector<int> Left;
  std::vector<std::pair<int, int>> Blocks;  // first and last code of each block
};

// A block is its first and last codes followed by 12 bytes for each code between them, inclusive.
// With only 68 left to the printer, the file is the header, 65 67 and three records, then ESC & 0,
// 69 72 and four records.
TEST(DownloadFont, EachRunOfDrawnCodesIsOneBlock) {
  const HeaderOptions noDefine{true, true, true, true, false};
  const std::vector<BlocksCase> cases = {
      {"none left", {}, {}, {{65, 72}}},
      {"run at the start", {}, {65, 66}, {{67, 72}}},
      {"run in the middle", {}, {68, 69}, {{65, 67}, {70, 72}}},
      {"run at the end", {}, {71, 72}, {{65, 70}}},
      {"one code left", {}, {68}, {{65, 67}, {69, 72}}},
      {"one code drawn", {}, {65, 66, 67, 69, 70, 71, 72}, {{68, 68}}},
      {"several runs", {}, {66, 68, 69, 72}, {{65, 65}, {67, 67}, {70, 71}}},
      // The option only drops the first block's command: later ones need theirs to be read at all.
      {"no ESC & in the header", noDefine, {68}, {{65, 67}, {69, 72}}},
  };
  for (const auto& c : cases) {
    const TSymbolList symbols = EightCodesLeaving(c.Left);
    std::string expected;
    for (const THeaderCommand& command : HeaderCommands) {
      if (c.Options.*command.Flag) expected += command.Bytes;
    }
    for (const auto& [first, last] : c.Blocks) {
      // The binding refers to the pair inside Blocks, so its address tells whether this is the
      // first block, whose command comes from the header or is left out with it.
      if (&first != &c.Blocks.front().first) expected += Bytes({0x1B, 0x26, 0x00});
      expected += Bytes({static_cast<unsigned>(first), static_cast<unsigned>(last)});
      for (int code = first; code <= last; ++code) {
        // The records come from the encoder itself, so this test pins down only the block layout;
        // CharacterEncoding checks the records against literal bytes.
        for (std::uint8_t b : WriteSymbolData(symbols.ForCode(code)).Bytes())
          expected.push_back(static_cast<char>(b));
      }
    }
    EXPECT_EQ(EncodeDownloadFont(c.Options, 65, 72, symbols), expected) << c.Name;
  }
}

TEST(DownloadFont, AllCodesLeftToThePrinterIsRefused) {
  try {
    EncodeDownloadFont({}, 65, 72, EightCodesLeaving({65, 66, 67, 68, 69, 70, 71, 72}));
    // Reached only if nothing was thrown.
    FAIL() << "written";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "Шрифт не сохранен: все символы с кодами 65–72 оставлены принтеру, и файлу нечего "
                 "описать. Нарисуйте хотя бы один символ.");
  }
}

struct EncodeCase {
  const char* Name;
  std::vector<std::pair<int, int>> Dots;  // (column, row)
  std::uint8_t Attribute;
  std::array<std::uint8_t, 11> Columns;
};

// Row r is bit r - 1 of its column's byte, so row 8 gives 0x80 and row 1 gives 0x01. In the
// attribute, the top bit marks a dot in row 1 or 2, the next three bits hold the start and the low
// four the end. Dots in column 6, rows 1 and 8, give 0xD7: descender, start 5, end 7. The start
// goes no higher than 6, and the end stays within 4 to 11 in these cases.
TEST(DownloadFont, CharacterEncoding) {
  const std::vector<EncodeCase> cases = {
      {"blank", {}, 0x64, {}},
      {"top left dot", {{1, 8}}, 0x04, {0x80}},
      {"column 6 top and bottom", {{6, 1}, {6, 8}}, 0xD7, {0, 0, 0, 0, 0, 0x81}},
      {"full top row",
       {{1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 8}, {10, 8}, {11, 8}},
       0x0B,
       {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
      {"row 2 is a descender", {{3, 2}}, 0xA4, {0, 0, 0x02}},
      {"row 3 is not", {{3, 3}}, 0x24, {0, 0, 0x04}},
      {"column 11 ends at 11", {{11, 5}}, 0x6B, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10}},
      {"start stops at column 7", {{9, 4}, {10, 4}}, 0x6B, {0, 0, 0, 0, 0, 0, 0, 0, 0x08, 0x08}},
  };
  for (const auto& c : cases) {
    TESymbol symbol(65);
    symbol.Dots = Dots(c.Dots);
    const TSymbolRecord data = WriteSymbolData(symbol);
    EXPECT_EQ(data.Attribute, c.Attribute) << c.Name;
    EXPECT_EQ(data.Columns, c.Columns) << c.Name;
  }
}

TEST(DownloadFont, OnlyCellsHoldingOneCountAsSet) {
  TESymbol symbol(65);
  symbol.Dots[4][4] = 2;
  // This cell is in row 1, so counting it would also set the descender bit; the attribute must
  // stay that of a blank character.
  symbol.Dots[5][0] = 255;
  const TSymbolRecord data = WriteSymbolData(symbol);
  EXPECT_EQ(data.Attribute, 0x64);
  EXPECT_EQ(data.Columns[4], 0);
  EXPECT_EQ(data.Columns[5], 0);
}

class WriteDownloadFileTest : public ::testing::Test {
 protected:
  WriteDownloadFileTest() { Symbols.Build(128, 255); }

  void Write(const std::string& name) {
    WriteDownloadFile(name, HeaderOptions{}, 128, 255, Symbols);
  }

  // The iterator's order is unspecified, which doesn't matter while the tests expect a single
  // entry.
  std::vector<std::string> DirEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Dir.Path))
      names.push_back(e.path().filename().string());
    return names;
  }

  TTempDir Dir;
  TSymbolList Symbols;
};

TEST_F(WriteDownloadFileTest, WritesTheEncodedFontAndReplacesAnOldFile) {
  const std::string name = Dir / "MyFont.fnt";
  // Longer than the 1554 bytes of the new font, so an overwrite without truncation would leave a
  // tail of x's.
  WriteFileBytes(name, std::string(5000, 'x'));
  Symbols.ForCode(200).Dots[0][7] = 1;
  Write(name);
  EXPECT_EQ(ReadFileBytes(name), EncodeDownloadFont(HeaderOptions{}, 128, 255, Symbols));
  EXPECT_EQ(DirEntries(), std::vector<std::string>{"MyFont.fnt"});
}

TEST_F(WriteDownloadFileTest, NameIsUsedExactlyAsTypedRelativeToTheCurrentDirectory) {
  const auto old = std::filesystem::current_path();
  // The current directory belongs to the whole process, so it is put back before the checks. The
  // spaces around the name would be missing from the listing if the writer trimmed it.
  std::filesystem::current_path(Dir.Path);
  Write(" font ");
  std::filesystem::current_path(old);
  EXPECT_EQ(DirEntries(), std::vector<std::string>{" font "});
  EXPECT_EQ(ReadFileBytes(Dir / " font ").size(), 1554u);
}

TEST_F(WriteDownloadFileTest, RefusedFontWritesNothing) {
  const std::string name = Dir / "MyFont.fnt";
  WriteFileBytes(name, "previous good font");
  // With every code left to the printer the encoder throws, and the old file must survive that.
  for (int code = 128; code <= 255; ++code) Symbols.ForCode(code).LeftToPrinter = true;
  EXPECT_THROW(Write(name), std::runtime_error);
  EXPECT_EQ(ReadFileBytes(name), "previous good font");
  EXPECT_EQ(DirEntries(), std::vector<std::string>{"MyFont.fnt"});
}

TEST_F(WriteDownloadFileTest, FailedWriteKeepsThePreviousFileIntact) {
  const std::string name = Dir / "MyFont.fnt";
  WriteFileBytes(name, "previous good font");

  {
    // 100 bytes is far below the font's 1554, so the write can't complete. The enclosing block
    // ends the limit's lifetime before the results are checked.
    const TFileSizeLimit limit(100);
    EXPECT_THROW(Write(name), std::runtime_error);
  }

  EXPECT_EQ(ReadFileBytes(name), "previous good font");
  // A partly written temporary file left behind would appear here as a second entry.
  EXPECT_EQ(DirEntries(), std::vector<std::string>{"MyFont.fnt"});
}

}  // namespace
