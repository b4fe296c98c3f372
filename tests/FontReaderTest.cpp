/*
 * Checks the reading of printer font files, mostly by going round a loop: a symbol list is drawn
 * and encoded, the bytes are parsed, PutFont turns the result back into a list, and encoding that
 * must give the same bytes. Other tests build files by hand to pin down the bit layout, the exact
 * refusal text with its byte offset, and what happens with missing files, directories and FIFOs.
 * The last test sends seeded random input down the same path. Tests share only constants, and
 * those that need files make their own temporary directory.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "FontBytes.h"
#include "FontContent.h"
#include "FontReader.h"
#include "TempDir.h"

namespace {

// The five commands take 16 bytes together, offsets 0 to 15, which is where the "header only" case
// below gets its byte 15.
const std::string AllHeaders = HeaderBytes();

// Bit i of the mask turns on the writer's i-th header command.
HeaderOptions OptionsFromMask(unsigned mask) {
  HeaderOptions options;
  for (std::size_t i = 0; i < HeaderCommands.size(); ++i) {
    // Flag is a pointer to member, so the table decides which option bit i sets. Both true and
    // false are assigned, so the defaults of HeaderOptions do not show through: 0b01010 turns on
    // flags 1 and 3 and turns off 0, 2 and 4.
    options.*HeaderCommands[i].Flag = (mask >> i & 1) != 0;
  }
  return options;
}

// Every code gets a different, recognisable pattern of dots.
void DrawSomething(TSymbolList& symbols, int first, int last) {
  for (int code = first; code <= last; ++code) {
    // Neighbouring codes differ because 7 leaves 2 when divided by 5. In the first column, code 65
    // (455 % 5 = 0) has dots at r = 0 and 5, code 66 (462 % 5 = 2) at r = 3, so definitions
    // shifted by one code are noticed.
    auto& dots = symbols.ForCode(code).Dots;
    for (int c = 0; c < Esc9Pin.Columns; ++c)
      for (int r = 0; r < Esc9Pin.Rows; ++r) dots[c][r] = ((code * 7 + c * 3 + r) % 5) == 0;
  }
}

// The list as opening the file makes it.
TSymbolList SymbolsFrom(const TDownloadFont& font) {
  TSymbolList symbols;
  // Whatever the list held before must not survive.
  symbols.Build(MinCode, MaxCode);
  // A cell that PutFont failed to overwrite would stay set and turn up as an extra dot when the
  // list is encoded again.
  for (int code = MinCode; code <= MaxCode; ++code) {
    for (auto& column : symbols.ForCode(code).Dots) column.fill(1);
  }
  // With true the font goes in as one just opened; the PutFont test below shows how false differs.
  PutFont(symbols, FontContentOf(font), true);
  return symbols;
}

// Codes first..last drawn, except those listed, which are left to the printer.
TSymbolList Leaving(int first, int last, const std::vector<int>& left) {
  TSymbolList symbols;
  symbols.Build(first, last);
  DrawSomething(symbols, first, last);
  // The dots stay drawn under the mark, so the writer has to go by LeftToPrinter and cannot get by
  // with skipping blank symbols.
  for (int code : left) symbols.ForCode(code).LeftToPrinter = true;
  return symbols;
}

// Opens each block after the first. Being three bytes long, it puts the codes of a second block
// that starts at byte 26 at bytes 29 and 30.
const std::string Define = Bytes({0x1B, 0x26, 0x00});

// One unbroken range with nothing left to the printer, so the file has a single block with a
// definition for each code.
struct GoodCase {
  const char* Name;
  HeaderOptions Options;
  int First;
  int Last;
};

// Written, read back and written again: the same options, codes and
// definitions, and the same bytes.
TEST(ReadDownloadFile, ReadsWhatTheWriterWrites) {
  std::vector<GoodCase> cases = {{"one code", {}, 65, 65},
                                 {"whole range", {}, 32, 255},
                                 {"whole range, some commands", OptionsFromMask(0b01010), 32, 255},
                                 {"top code alone", {}, 255, 255},
                                 {"upper half", OptionsFromMask(0b10110), 128, 255}};
  // All 32 on/off combinations of the five commands. Mask 0 gives a file with no header, which
  // starts straight with the codes 40 and 42.
  for (unsigned mask = 0; mask < 32; ++mask)
    cases.push_back({"header subset", OptionsFromMask(mask), 40, 42});
  TTempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TSymbolList symbols;
    symbols.Build(c.First, c.Last);
    DrawSomething(symbols, c.First, c.Last);
    WriteDownloadFile(dir / "a.fnt", c.Options, c.First, c.Last, symbols);

    const TDownloadFont font = ReadDownloadFile(dir / "a.fnt");
    EXPECT_EQ(font.Options, c.Options);
    EXPECT_EQ(font.FirstCode, c.First);
    EXPECT_EQ(font.LastCode, c.Last);
    // An ASSERT, because the loop below indexes Definitions by code - First and must not run past
    // a vector that came out short. For 32..255 the size is 224.
    ASSERT_EQ(font.Definitions.size(), static_cast<std::size_t>(c.Last - c.First + 1));
    for (int code = c.First; code <= c.Last; ++code) {
      EXPECT_EQ(font.Definitions[code - c.First], WriteSymbolData(symbols.ForCode(code))) << code;
    }
    // Writing from the parsed font alone shows that nothing the file needs was lost between
    // reading and PutFont.
    WriteDownloadFile(dir / "b.fnt", font.Options, font.FirstCode, font.LastCode,
                      SymbolsFrom(font));
    EXPECT_EQ(ReadFileBytes(dir / "b.fnt"), ReadFileBytes(dir / "a.fnt"));
  }
}

// Left holds the codes inside First..Last that get no definition. Each run of them between drawn
// codes splits the file into another block.
struct BlocksCase {
  const char* Name;
  HeaderOptions Options;
  int First;
  int Last;
  std::vector<int> Left;
};

// Several blocks read back as one range whose gaps are left to the printer,
// and are written again byte for byte.
TEST(ReadDownloadFont, ReadsSeveralBlocksWithTheCodesBetweenLeftToThePrinter) {
  std::vector<int> pseudographics;
  // Leaving 176..223 out of 128..241 gives two blocks, 128..175 and 224..241.
  for (int code = 176; code <= 223; ++code) pseudographics.push_back(code);
  // The second block is still opened by ESC & 0, yet the option must read back as false: only the
  // header decides it.
  const HeaderOptions noDefine{true, true, true, true, false};
  const std::vector<BlocksCase> cases = {
      {"one gap", {}, 65, 72, {68}},
      {"gap of several codes", {}, 65, 72, {67, 68, 69}},
      {"many gaps", {}, 65, 75, {66, 68, 70, 71, 74}},
      {"left at both ends", {}, 65, 72, {65, 72}},
      {"without ESC & in the header", noDefine, 65, 72, {67}},
      {"Russian letters around the pseudographics", {}, 128, 241, pseudographics},
      {"lowest and highest code", {}, 32, 255, {33, 254}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TSymbolList symbols = Leaving(c.First, c.Last, c.Left);
    const std::string bytes = EncodeDownloadFont(c.Options, c.First, c.Last, symbols);

    const TDownloadFont font = ParseDownloadFont(bytes, "good.fnt");
    EXPECT_EQ(font.Options, c.Options);
    // The range runs from the first drawn code to the last one.
    int first = c.First;
    int last = c.Last;
    while (symbols.ForCode(first).LeftToPrinter) ++first;
    while (symbols.ForCode(last).LeftToPrinter) --last;
    // With 65 and 72 left out of 65..72 the loops stop at 66 and 71, so six definitions are
    // expected. They stop at all because every case has at least one drawn code.
    EXPECT_EQ(font.FirstCode, first);
    EXPECT_EQ(font.LastCode, last);
    ASSERT_EQ(font.Definitions.size(), static_cast<std::size_t>(last - first + 1));
    // The two vectors run in parallel, one flag for each definition slot, gaps included.
    ASSERT_EQ(font.LeftToPrinter.size(), font.Definitions.size());
    // Runs over the range written, not the range read, so Defines must also answer false for codes
    // outside the font, such as 65 in "left at both ends".
    for (int code = c.First; code <= c.Last; ++code) {
      const bool left = symbols.ForCode(code).LeftToPrinter;
      EXPECT_EQ(font.Defines(code), !left) << code;
      // Drawn codes lie within first..last, so code - first is a valid index only under this
      // condition.
      if (!left) {
        EXPECT_EQ(font.Definitions[code - first], WriteSymbolData(symbols.ForCode(code))) << code;
      }
    }
    // The narrower range read back still gives the same bytes, since codes left at the ends add
    // nothing to the file.
    EXPECT_EQ(EncodeDownloadFont(font.Options, font.FirstCode, font.LastCode, SymbolsFrom(font)),
              bytes);
  }
}

TEST(ReadDownloadFont, HeaderCommandsMayComeInAnyOrder) {
  // One whole definition: the attribute byte and eleven empty columns, 12 bytes in all.
  const std::string blank = Bytes({0x64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const std::string file = CommandBytes("ESC & 0") + CommandBytes("ESC 6") +
                           CommandBytes("ESC x 0") + Bytes({65, 65}) + blank;
  const TDownloadFont font = ParseDownloadFont(file, "f.fnt");
  // The second and third flags belong to ESC : and ESC %, which this file lacks, so a missing
  // command has to read as false.
  EXPECT_EQ(font.Options, (HeaderOptions{true, false, false, true, true}));
  EXPECT_EQ(font.FirstCode, 65);
}

TEST(ReadDownloadFont, ColumnBytesSetEveryCellRowOneIsBitZero) {
  // Bit r - 1 of a column byte is row r: 0x01 is row 1, 0x80 is row 8, 0x81 is both.
  const TSymbolRecord definition{0xFF, {0x01, 0x80, 0x81, 0, 0, 0, 0, 0, 0, 0, 0xFF}};
  TESymbol symbol(65);
  // Starting from full columns proves that zero bits clear cells and are not merely skipped.
  for (auto& column : symbol.Dots) column.fill(1);
  ReadSymbolData(definition, symbol);
  EXPECT_EQ(symbol.Code, 65);
  EXPECT_EQ(symbol.FileAttribute, 0xFF) << "kept for the writer";
  EXPECT_EQ(symbol.FileDots, symbol.Dots);
  // Counts from 1 as rows and columns are numbered in the test's name, hence the - 1 when
  // indexing. Columns 4 to 10 must come out empty.
  for (int c = 1; c <= 11; ++c) {
    for (int r = 1; r <= 8; ++r) {
      const bool set =
          (c == 1 && r == 1) || (c == 2 && r == 8) || (c == 3 && (r == 1 || r == 8)) || c == 11;
      EXPECT_EQ(symbol.Dots[c - 1][r - 1], set ? 1 : 0) << c << "," << r;
    }
  }
}

// Reason is compared in full, so a change to the wording of a message or to an offset in it breaks
// the case.
struct BadCase {
  const char* Name;
  std::string Bytes;
  std::string Reason;  // after the common "not a font file" words
};

TEST(ReadDownloadFont, RefusesAnythingElseNamingFileAndFault) {
  const std::string blank = Bytes({0x64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Offsets count from 0, and "after byte N" names the last byte present. In "definition cut
  // short" two codes, 12 bytes and 5 more make 19 bytes, so the file ends after byte 18, inside
  // the definition of code 66.
  const std::vector<BadCase> cases = {
      {"empty", "", "файл пуст"},
      {"header only", AllHeaders,
       "файл обрывается после байта 15, до кодов первого и последнего символов"},
      {"no last code", Bytes({65}),
       "файл обрывается после байта 0, до кодов первого и последнего символов"},
      {"command cut short", CommandBytes("ESC 6") + CommandBytes("ESC : 0 0 0").substr(0, 3),
       "файл обрывается после байта 4, внутри команды в байте 2"},
      {"lone ESC", Bytes({0x1B}), "файл обрывается после байта 0, внутри команды в байте 0"},
      {"definition cut short", Bytes({65, 66}) + blank + blank.substr(0, 5),
       "файл обрывается после байта 18, в описании символа с кодом 66"},
      {"no definitions", AllHeaders + Bytes({65, 66}),
       "файл обрывается после байта 17, в описании символа с кодом 65"},
      {"byte left over", Bytes({65, 65}) + blank + "x",
       "лишние байты после описания последнего символа, начиная с байта 14"},
      {"first code too low", Bytes({0x1B, 0x36, 31, 40}),
       "код первого символа 31 вне диапазона 32..255 в байте 2"},
      {"first code zero", Bytes({0, 40}), "код первого символа 0 вне диапазона 32..255 в байте 0"},
      {"last code too low", Bytes({40, 10}),
       "код последнего символа 10 вне диапазона 32..255 в байте 1"},
      {"first above last", Bytes({66, 65}) + blank,
       "код первого символа 66 больше кода последнего 65"},
      {"ESC x 1", CommandBytes("ESC 6") + Bytes({0x1B, 0x78, 0x01, 65, 65}) + blank,
       "неизвестная команда в байте 2"},
      {"ESC @", Bytes({0x1B, 0x40, 65, 65}) + blank, "неизвестная команда в байте 0"},
      {"ESC : with a non-zero byte", Bytes({0x1B, 0x3A, 0x00, 0x01, 0x00, 65, 65}) + blank,
       "неизвестная команда в байте 0"},
      // A picture: its first bytes are neither a command nor codes in order.
      {"PNG",
       Bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 0x49, 0x48, 0x44}),
       "файл начинается не с команды принтера (ESC) и не с кодов первого и последнего символов"},
      {"text", "просто текст",
       "файл начинается не с команды принтера (ESC) и не с кодов первого и последнего символов"},
      {"repeated command",
       CommandBytes("ESC % 1") + CommandBytes("ESC 6") + CommandBytes("ESC % 1") + Bytes({65, 65}) +
           blank,
       "повторная команда ESC % 1 в байте 5"},
      // Blocks after the first, which starts at byte 0 and ends at byte 25.
      {"second block before the first",
       Bytes({65, 66}) + blank + blank + Define + Bytes({60, 61}) + blank + blank,
       "блок символов 60..61 в байте 26 стоит перед предыдущим блоком (65..66)"},
      {"second block overlapping",
       Bytes({65, 66}) + blank + blank + Define + Bytes({66, 67}) + blank + blank,
       "блок символов 66..67 в байте 26 пересекается с предыдущим блоком (65..66)"},
      {"second block right after the first",
       Bytes({65, 66}) + blank + blank + Define + Bytes({67, 67}) + blank,
       "блок символов 67..67 в байте 26 идет вплотную за предыдущим блоком (65..66)"},
      {"second block with no code",
       Bytes({65, 66}) + blank + blank + Define + Bytes({70, 69}) + blank,
       "код первого символа 70 больше кода последнего 69 в байте 29"},
      {"second block below 32", Bytes({65, 66}) + blank + blank + Define + Bytes({31, 70}) + blank,
       "код первого символа 31 вне диапазона 32..255 в байте 29"},
      {"second block cut short",
       Bytes({65, 66}) + blank + blank + Define + Bytes({70, 71}) + blank + blank.substr(0, 3),
       "файл обрывается после байта 45, в описании символа с кодом 71"},
      {"second block without codes", Bytes({65, 66}) + blank + blank + Define,
       "файл обрывается после байта 28, до кодов первого и последнего символов"},
      {"ESC & cut short between blocks", Bytes({65, 66}) + blank + blank + Bytes({0x1B, 0x26}),
       "файл обрывается после байта 27, внутри команды в байте 26"},
      {"another command between blocks",
       Bytes({65, 66}) + blank + blank + Bytes({0x1B, 0x36, 70, 70}) + blank,
       "лишние байты после описания последнего символа, начиная с байта 26"},
      {"byte left over after the second block",
       Bytes({65, 66}) + blank + blank + Define + Bytes({70, 70}) + blank + "x",
       "лишние байты после описания последнего символа, начиная с байта 43"},
  };
  for (const auto& c : cases) {
    try {
      // Accepting the file is the failure here. An exception of another type is not caught below,
      // so it fails the test and ends the run through the cases.
      ParseDownloadFont(c.Bytes, "bad.fnt");
      ADD_FAILURE() << c.Name << ": accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Файл «bad.fnt» не является файлом шрифта: " + c.Reason)
          << c.Name;
    }
  }
}

std::string ReadError(const std::string& fileName) {
  try {
    ReadDownloadFile(fileName);
  } catch (const std::runtime_error& e) {
    // The text is copied into the returned string, because what() is valid only while the
    // exception lives.
    return e.what();
  }
  // Equals none of the expected messages, so a file read by mistake shows up as a plain mismatch.
  return "read";
}

TEST(ReadDownloadFile, ReportsWhatKeepsItFromReading) {
  TTempDir dir;
  TSymbolList symbols;
  symbols.Build(128, 255);
  const std::string name = dir / "MyFont.fnt";
  WriteDownloadFile(name, OptionsFromMask(0b10110), 128, 255, symbols);

  EXPECT_EQ(ReadError(dir / "missing.fnt"),
            "Не удается открыть файл «" + (dir / "missing.fnt") + "»: No such file or directory");
  // On Linux a directory can be opened for reading and only the read fails, hence "cannot read"
  // here and "cannot open" for the missing file.
  EXPECT_EQ(ReadError(dir.Path.string()),
            "Не удается прочитать файл «" + dir.Path.string() + "»: Is a directory");
  // A FIFO that no writer ever comes to is waited for a few seconds, not for ever.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // Opening a FIFO for reading normally blocks until a writer opens it, so the time limit has to
  // cover the opening too. This check alone takes about five seconds.
  EXPECT_EQ(ReadError(dir / "fifo"),
            "Не удается прочитать файл «" + (dir / "fifo") + "»: файл не отдаёт данные дольше 5 с");

  // Far longer than any font: still refused with the exact place where it goes wrong.
  WriteFileBytes(name, ReadFileBytes(name) + std::string(100000, 'x'));
  // The header commands chosen by the mask take 11 bytes, the two codes 2 and the 128 definitions
  // 128 * 12 = 1536, so the first extra byte is at 11 + 2 + 1536 = 1549.
  EXPECT_EQ(ReadError(name), "Файл «" + name +
                                 "» не является файлом шрифта: лишние байты после описания "
                                 "последнего символа, начиная с байта 1549");
}

// A font opened and saved unchanged is the same file, whatever its attribute
// bytes say; a character drawn anew gets the byte the writer computes.
TEST(ReadDownloadFile, AnAttributeByteReadIsWrittenBackWhileItsDotsAreUnchanged) {
  // Attribute differs from Computed in the first two cases, which tells a byte kept from the file
  // apart from one worked out from the dots.
  struct Case {
    const char* Name;
    std::uint8_t Attribute;  // in the file, for a dot in column 1, row 8
    std::uint8_t Computed;   // what the writer makes of that dot
  };
  TTempDir dir;
  for (const Case& c : {Case{"descender without dots in rows 1-2", 0x8B, 0x04},
                        Case{"columns other than the dots'", 0x3A, 0x04},
                        Case{"as the writer writes it", 0x04, 0x04}}) {
    SCOPED_TRACE(c.Name);
    // Code 66 has the same single dot as 65 but always carries the computed byte 0x04, so a kept
    // byte that leaked to the next symbol would be seen.
    const std::string file = Define + Bytes({65, 66, c.Attribute, 0x80}) + std::string(10, '\0') +
                             Bytes({0x04, 0x80}) + std::string(10, '\0');
    WriteFileBytes(dir / "a.fnt", file);
    TSymbolList symbols = SymbolsFrom(ReadDownloadFile(dir / "a.fnt"));
    EXPECT_FALSE(symbols.Modified());
    // Only ESC & 0, the one header command in the hand-made file; any other set would make the
    // bytes differ.
    const HeaderOptions define = OptionsFromMask(0b10000);
    WriteDownloadFile(dir / "b.fnt", define, 65, 66, symbols);
    EXPECT_EQ(ReadFileBytes(dir / "b.fnt"), file) << "opened and saved unchanged";

    // A reference into the list: the steps below build on one another, so their order matters.
    TESymbol& a = symbols.ForCode(65);
    a.Dots[1][7] = 1;
    EXPECT_EQ(WriteSymbolData(a).Attribute, 0x04) << "drawn anew";
    // Going back to the dots read brings the file's byte back, so the choice depends on the dots
    // as they are now, not on whether they were ever touched.
    a.Dots[1][7] = 0;
    EXPECT_EQ(WriteSymbolData(a).Attribute, c.Attribute) << "the change undone";
    // The dot in column 1, row 8 is still there, and the one in row 1 adds the top bit: 0x04
    // becomes 0x84.
    a.Dots[2][0] = 1;
    EXPECT_EQ(WriteSymbolData(a).Attribute, 0x84) << "a dot in row 1";
  }
}

TEST(PutFont, AnOpenedFileIsSavedAndDrawingsBroughtBackAreChanges) {
  TTempDir dir;
  TSymbolList written = Leaving(65, 70, {67});
  WriteDownloadFile(dir / "a.fnt", OptionsFromMask(0b10101), 65, 70, written);
  const TFontContent opened = FontContentOf(ReadDownloadFile(dir / "a.fnt"));
  EXPECT_EQ(opened.Options, OptionsFromMask(0b10101));
  // Code 67 is counted although the file holds no definition for it.
  ASSERT_EQ(opened.Symbols.size(), 6u);

  TSymbolList symbols;
  // An earlier font with a range of its own and one dot at 33, so that anything surviving from it
  // can be noticed.
  symbols.Build(32, 40);
  symbols.ForCode(33).Dots[0][0] = 1;
  PutFont(symbols, opened, true);
  EXPECT_EQ(symbols.FirstCode(), 65);
  EXPECT_EQ(symbols.LastCode(), 70);
  EXPECT_TRUE(symbols.ForCode(67).LeftToPrinter);
  EXPECT_EQ(symbols.ForCode(68).Dots, written.ForCode(68).Dots);
  EXPECT_FALSE(symbols.Modified()) << "just read from the file";
  EXPECT_TRUE(symbols.DrawnOutsideRange().empty()) << "the font before it is gone";

  // Drawings brought back reach past their range: the list keeps them.
  TFontContent kept = opened;
  // Only the range shrinks; Symbols still holds 65..70, which leaves 65, 69 and 70 drawn outside
  // 66..68.
  kept.FirstCode = 66;
  kept.LastCode = 68;
  // With false the content counts as unsaved work: symbols outside the range are kept and the list
  // reports itself modified.
  PutFont(symbols, kept, false);
  EXPECT_EQ(symbols.FirstCode(), 66);
  EXPECT_EQ(symbols.LastCode(), 68);
  EXPECT_EQ(symbols.DrawnOutsideRange(), (std::vector<int>{65, 69, 70}));
  EXPECT_TRUE(symbols.Modified()) << "nothing of it is saved";
}

// A pipe (dotfont --send <(...)) or a FIFO is read to its end, however slowly it comes.
TEST(ReadDownloadFile, APipeIsReadToItsEnd) {
  TTempDir dir;
  TSymbolList symbols = Leaving(65, 66, {});
  WriteDownloadFile(dir / "a.fnt", {}, 65, 66, symbols);
  const std::string font = ReadFileBytes(dir / "a.fnt");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::thread writer([&] {
    // Lets the reader reach the FIFO before any writer exists. A non-blocking read then returns
    // zero bytes, just as at the end of a file, and must not be taken for the end.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int fd = ::open((dir / "fifo").c_str(), O_WRONLY);
    // Each read can get only part of the font, and the pauses stay far below the reader's five
    // seconds. The end comes when the descriptor is closed.
    for (std::size_t at = 0; at < font.size(); at += 10) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      EXPECT_GT(::write(fd, font.data() + at, std::min<std::size_t>(10, font.size() - at)), 0);
    }
    ::close(fd);
  });
  // An EXPECT, because an ASSERT would leave the test before join, and destroying a joinable
  // std::thread ends the program.
  EXPECT_EQ(ReadDownloadFileBytes(dir / "fifo"), font);
  writer.join();
}

TEST(ReadDownloadFile, WriterReaderWriterGivesTheSameBytes) {
  TTempDir dir;
  for (unsigned mask : {0u, 0b11111u, 0b01010u, 0b10001u}) {
    // Some codes left to the printer, in runs and alone, make several blocks.
    TSymbolList symbols = Leaving(32, 255, {33, 100, 101, 102, 176, 200, 223, 254});
    // With no gaps the file is one block. The other masks get seven: 32, 34..99, 103..175,
    // 177..199, 201..222, 224..253 and 255.
    if (mask == 0u) symbols = Leaving(32, 255, {});
    const HeaderOptions options = OptionsFromMask(mask);
    WriteDownloadFile(dir / "a.fnt", options, 32, 255, symbols);

    const TDownloadFont font = ReadDownloadFile(dir / "a.fnt");
    EXPECT_EQ(font.Options, options) << mask;
    WriteDownloadFile(dir / "b.fnt", font.Options, font.FirstCode, font.LastCode,
                      SymbolsFrom(font));
    EXPECT_EQ(ReadFileBytes(dir / "b.fnt"), ReadFileBytes(dir / "a.fnt")) << mask;
  }
}

// Random and mutated files are either read, and then survive being written
// again, or refused with a message naming the file; nothing else happens.
TEST(ReadDownloadFont, FuzzedInputsAreReadOrRefused) {
  // The fixed seed repeats the same inputs on every run with the same standard library, so a
  // failing i can be reproduced.
  std::mt19937 random(20240611);
  // Gives 0..n - 1. n must not be 0, since n - 1 would wrap round to the largest size; callers
  // test for empty strings or add 1.
  auto below = [&random](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  auto randomByte = [&] { return static_cast<char>(below(256)); };
  std::vector<std::string> commands;
  for (const THeaderCommand& command : HeaderCommands) commands.emplace_back(command.Bytes);

  // Files put together from the format's pieces, mostly right, sometimes a little wrong.
  auto pieced = [&] {
    std::vector<std::string> header = commands;
    std::shuffle(header.begin(), header.end(), random);
    // Cutting the shuffled list to 0..5 commands gives a random subset in random order.
    header.resize(below(6));
    // May repeat a command that is already there, which the reader refuses.
    if (below(8) == 0) header.push_back(commands[below(commands.size())]);
    if (below(8) == 0 && !header.empty()) {
      std::string& command = header[below(header.size())];
      // Starts at index 1, so ESC stays and the damage falls inside the command.
      command[1 + below(command.size() - 1)] = randomByte();
    }
    std::string file;
    for (const auto& command : header) file += command;
    auto block = [&](int first, int last) {
      file += Bytes({static_cast<unsigned>(first), static_cast<unsigned>(last)});
      // Codes in falling order get no definitions. Taking 1 away below can make count -1, and then
      // the loop simply does not run.
      int count = std::max(0, last - first + 1);
      if (below(4) == 0) count += below(2) == 0 ? 1 : -1;
      for (int i = 0; i < 12 * count; ++i) file.push_back(randomByte());
    };
    const int first =
        below(8) == 0 ? static_cast<int>(below(256)) : 32 + static_cast<int>(below(224));
    // The cap keeps last at 255 or below: for first = 253 the choice is among 3 values, 253..255.
    // As first never exceeds 255, below gets at least 1.
    int last = below(8) == 0 ? static_cast<int>(below(256))
                             : first + static_cast<int>(below(std::min(6, 256 - first)));
    block(first, last);
    // Further blocks, mostly ascending with a gap, each opened by ESC & 0.
    for (std::size_t n = below(2) == 0 ? 1 + below(3) : 0; n > 0 && last < 255; --n) {
      std::string define = commands[4];
      if (below(8) == 0) define[below(define.size())] = randomByte();
      file += define;
      // Adding 0 puts the block right after the previous one, which is refused; 1 to 3 leave a
      // proper gap.
      const int next = below(8) == 0 ? static_cast<int>(below(256))
                                     : std::min(255, last + 1 + static_cast<int>(below(4)));
      last = below(8) == 0 ? static_cast<int>(below(256))
                           : std::min(255, next + static_cast<int>(below(4)));
      block(next, last);
    }
    return file;
  };
  auto mutated = [&](std::string file) {
    // One to three edits in a row. An earlier one may have emptied the file, hence the checks
    // before overwriting and erasing.
    for (std::size_t n = 1 + below(3); n > 0; --n) {
      switch (below(4)) {
        case 0:
          if (!file.empty()) file[below(file.size())] = randomByte();
          break;
        case 1:
          file.insert(below(file.size() + 1), 1, randomByte());
          break;
        case 2:
          // Near the end fewer bytes may remain than asked for; std::string::erase then stops at
          // the end.
          if (!file.empty()) file.erase(below(file.size()), 1 + below(3));
          break;
        default:
          file.resize(below(file.size() + 1));
      }
    }
    return file;
  };
  auto noise = [&] {
    std::string file(below(40), '\0');
    // A third of the bytes are ESC, so that noise often gets as far as the parsing of commands.
    for (auto& b : file) b = below(3) == 0 ? '\x1B' : randomByte();
    return file;
  };

  const auto start = std::chrono::steady_clock::now();
  int read = 0;
  int readWithGaps = 0;
  int refused = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::string input = i % 3 == 0 ? pieced() : i % 3 == 1 ? mutated(pieced()) : noise();
    try {
      const TDownloadFont font = ParseDownloadFont(input, "fuzz.fnt");
      ++read;
      ASSERT_EQ(font.Definitions.size(),
                static_cast<std::size_t>(font.LastCode - font.FirstCode + 1));
      ASSERT_EQ(font.LeftToPrinter.size(), font.Definitions.size());
      ASSERT_TRUE(font.Defines(font.FirstCode) && font.Defines(font.LastCode)) << i;
      if (std::count(font.LeftToPrinter.begin(), font.LeftToPrinter.end(), true) > 0)
        ++readWithGaps;
      // The input's header commands may be in any order, while the writer uses its own, so the
      // length is compared with the input and the contents only after a second parse.
      const std::string written =
          EncodeDownloadFont(font.Options, font.FirstCode, font.LastCode, SymbolsFrom(font));
      // Only a file of exactly the written layout is read: no byte ignored, none made up.
      ASSERT_EQ(written.size(), input.size()) << i;
      const TDownloadFont again = ParseDownloadFont(written, "again.fnt");
      EXPECT_EQ(again.Options, font.Options) << i;
      ASSERT_EQ(again.Definitions.size(), font.Definitions.size()) << i;
      EXPECT_EQ(again.LeftToPrinter, font.LeftToPrinter) << i;
      // The attribute bytes too: they are written back as read.
      EXPECT_EQ(again.Definitions, font.Definitions) << i;
    } catch (const std::runtime_error& e) {
      ++refused;
      // Also catches a refusal of the rewritten bytes: that message names again.fnt, so the search
      // fails and the test with it.
      ASSERT_NE(std::string(e.what()).find("«fuzz.fnt»"), std::string::npos) << i << e.what();
    }
  }
  // Guards the generators: if nearly all the input were refused, or nearly all accepted, the
  // checks above would prove little.
  EXPECT_GT(read, 200);
  EXPECT_GT(readWithGaps, 50);
  EXPECT_GT(refused, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

}  // namespace
