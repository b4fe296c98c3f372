#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "FontReader.h"
#include "TempDir.h"

namespace {

const std::string AllHeaders = Bytes({0x1B, 0x78, 0x00, 0x1B, 0x3A, 0x00, 0x00, 0x00, 0x1B, 0x25,
                                      0x01, 0x1B, 0x36, 0x1B, 0x26, 0x00});

HeaderOptions OptionsFromMask(unsigned mask) {
  return {(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0, (mask & 16) != 0};
}

bool SameOptions(const HeaderOptions& a, const HeaderOptions& b) {
  return a.SelectDraftMode == b.SelectDraftMode && a.CopyRomToRam == b.CopyRomToRam &&
         a.SelectUserDefinedSet == b.SelectUserDefinedSet &&
         a.EnableUpperControlCodes == b.EnableUpperControlCodes &&
         a.DefineUserDefinedCharacters == b.DefineUserDefinedCharacters;
}

// Every code gets a different, recognisable pattern of dots.
void DrawSomething(TSymbolList& symbols, int first, int last) {
  for (int code = first; code <= last; ++code) {
    auto& dots = symbols.ForCode(code).Dots;
    for (int c = 0; c < TESymbol::ColCount; ++c)
      for (int r = 0; r < TESymbol::RowCount; ++r) dots[c][r] = ((code * 7 + c * 3 + r) % 5) == 0;
  }
}

TSymbolList SymbolsFrom(const TDownloadFont& font) {
  TSymbolList symbols;
  symbols.Build(font.FirstCode, font.LastCode);
  for (int code = font.FirstCode; code <= font.LastCode; ++code) {
    auto& symbol = symbols.ForCode(code);
    // Whatever Build left in the record must not survive.
    for (auto& column : symbol.Dots) column.fill(1);
    ReadSymbolData(font.Definitions[code - font.FirstCode], symbol);
  }
  return symbols;
}

struct GoodCase {
  const char* Name;
  HeaderOptions Options;
  int First;
  int Last;
};

TEST(ReadDownloadFont, ReadsWhatTheWriterWrites) {
  std::vector<GoodCase> cases = {{"one code", {}, 65, 65},
                                 {"whole range", {}, 32, 255},
                                 {"top code alone", {}, 255, 255},
                                 {"upper half", {}, 128, 255}};
  for (unsigned mask = 0; mask < 32; ++mask)
    cases.push_back({"header subset", OptionsFromMask(mask), 40, 42});
  for (const auto& c : cases) {
    TSymbolList symbols;
    symbols.Build(c.First, c.Last);
    DrawSomething(symbols, c.First, c.Last);
    const std::string bytes = EncodeDownloadFont(c.Options, c.First, c.Last, symbols);

    const TDownloadFont font = ParseDownloadFont(bytes, "good.fnt");
    SCOPED_TRACE(c.Name);
    EXPECT_TRUE(SameOptions(font.Options, c.Options));
    EXPECT_EQ(font.FirstCode, c.First);
    EXPECT_EQ(font.LastCode, c.Last);
    ASSERT_EQ(font.Definitions.size(), static_cast<std::size_t>(c.Last - c.First + 1));
    for (int code = c.First; code <= c.Last; ++code) {
      EXPECT_EQ(font.Definitions[code - c.First], WriteSymbolData(symbols.ForCode(code))) << code;
    }
    EXPECT_EQ(EncodeDownloadFont(font.Options, font.FirstCode, font.LastCode, SymbolsFrom(font)),
              bytes);
  }
}

TEST(ReadDownloadFont, HeaderCommandsMayComeInAnyOrder) {
  const std::string blank = Bytes({0x64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const std::string file =
      Bytes({0x1B, 0x26, 0x00, 0x1B, 0x36, 0x1B, 0x78, 0x00}) + Bytes({65, 65}) + blank;
  const TDownloadFont font = ParseDownloadFont(file, "f.fnt");
  EXPECT_TRUE(SameOptions(font.Options, {true, false, false, true, true}));
  EXPECT_EQ(font.FirstCode, 65);
}

TEST(ReadDownloadFont, ColumnBytesSetEveryCellRowOneIsBitZero) {
  std::array<std::uint8_t, 12> definition{0xFF, 0x01, 0x80, 0x81, 0, 0, 0, 0, 0, 0, 0, 0xFF};
  TESymbol symbol(65);
  for (auto& column : symbol.Dots) column.fill(1);
  ReadSymbolData(definition, symbol);
  EXPECT_EQ(symbol.Code, 65);
  for (int c = 1; c <= 11; ++c) {
    for (int r = 1; r <= 8; ++r) {
      const bool set =
          (c == 1 && r == 1) || (c == 2 && r == 8) || (c == 3 && (r == 1 || r == 8)) || c == 11;
      EXPECT_EQ(symbol.Dots[c - 1][r - 1], set ? 1 : 0) << c << "," << r;
    }
  }
}

struct BadCase {
  const char* Name;
  std::string Bytes;
  std::string Reason;  // after the common "not a font file" words
};

TEST(ReadDownloadFont, RefusesAnythingElseNamingFileAndFault) {
  const std::string blank = Bytes({0x64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const std::vector<BadCase> cases = {
      {"empty", "", "файл пуст"},
      {"header only", AllHeaders,
       "файл обрывается после байта 15, до кодов первого и последнего символов"},
      {"no last code", Bytes({65}),
       "файл обрывается после байта 0, до кодов первого и последнего символов"},
      {"command cut short", Bytes({0x1B, 0x36, 0x1B, 0x3A, 0x00}),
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
      {"ESC x 1", Bytes({0x1B, 0x36, 0x1B, 0x78, 0x01, 65, 65}) + blank,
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
      {"repeated command", Bytes({0x1B, 0x25, 0x01, 0x1B, 0x36, 0x1B, 0x25, 0x01, 65, 65}) + blank,
       "повторная команда ESC % 1 в байте 5"},
  };
  for (const auto& c : cases) {
    try {
      ParseDownloadFont(c.Bytes, "bad.fnt");
      ADD_FAILURE() << c.Name << ": accepted";
    } catch (const EFontReadError& e) {
      EXPECT_EQ(std::string(e.what()), "Файл \"bad.fnt\" не является файлом шрифта: " + c.Reason)
          << c.Name;
    }
  }
}

std::string ReadError(const std::string& fileName) {
  try {
    ReadDownloadFile(fileName);
  } catch (const EFontReadError& e) {
    return e.what();
  }
  return "read";
}

TEST(ReadDownloadFile, ReadsTheFileAndReportsWhatKeepsItFromReading) {
  TTempDir dir;
  TSymbolList symbols;
  symbols.Build(128, 255);
  DrawSomething(symbols, 128, 255);
  const std::string name = dir / "MyFont.fnt";
  WriteDownloadFile(name, OptionsFromMask(0b10110), 128, 255, symbols);
  EXPECT_EQ(ReadDownloadFile(name).Definitions.at(127), WriteSymbolData(symbols.ForCode(255)));

  EXPECT_EQ(ReadError(dir / "missing.fnt"),
            "Не удается открыть файл \"" + (dir / "missing.fnt") + "\": No such file or directory");
  EXPECT_EQ(ReadError(dir.Path.string()),
            "Не удается прочитать файл \"" + dir.Path.string() + "\": Is a directory");
  // A FIFO with no writer reads as empty instead of waiting for one.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(ReadError(dir / "fifo"),
            "Файл \"" + (dir / "fifo") + "\" не является файлом шрифта: файл пуст");

  // Far longer than any font: still refused with the exact place where it goes wrong.
  WriteFileBytes(name, ReadFileBytes(name) + std::string(100000, 'x'));
  EXPECT_EQ(ReadError(name), "Файл \"" + name +
                                 "\" не является файлом шрифта: лишние байты после описания "
                                 "последнего символа, начиная с байта 1549");
}

TEST(ReadDownloadFile, WriterReaderWriterGivesTheSameBytes) {
  TTempDir dir;
  for (unsigned mask : {0u, 0b11111u, 0b01010u, 0b10001u}) {
    TSymbolList symbols;
    symbols.Build(32, 255);
    DrawSomething(symbols, 32, 255);
    const HeaderOptions options = OptionsFromMask(mask);
    WriteDownloadFile(dir / "a.fnt", options, 32, 255, symbols);

    const TDownloadFont font = ReadDownloadFile(dir / "a.fnt");
    EXPECT_TRUE(SameOptions(font.Options, options)) << mask;
    WriteDownloadFile(dir / "b.fnt", font.Options, font.FirstCode, font.LastCode,
                      SymbolsFrom(font));
    EXPECT_EQ(ReadFileBytes(dir / "b.fnt"), ReadFileBytes(dir / "a.fnt")) << mask;
  }
}

// Random and mutated files are either read, and then survive being written
// again, or refused with a message naming the file; nothing else happens.
TEST(ReadDownloadFont, FuzzedInputsAreReadOrRefused) {
  std::mt19937 random(20240611);
  auto below = [&random](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  auto randomByte = [&] { return static_cast<char>(below(256)); };
  const std::vector<std::string> commands = {
      Bytes({0x1B, 0x78, 0x00}), Bytes({0x1B, 0x3A, 0x00, 0x00, 0x00}), Bytes({0x1B, 0x25, 0x01}),
      Bytes({0x1B, 0x36}), Bytes({0x1B, 0x26, 0x00})};

  // Files put together from the format's pieces, mostly right, sometimes a little wrong.
  auto pieced = [&] {
    std::vector<std::string> header = commands;
    std::shuffle(header.begin(), header.end(), random);
    header.resize(below(6));
    if (below(8) == 0) header.push_back(commands[below(commands.size())]);
    if (below(8) == 0 && !header.empty()) {
      std::string& command = header[below(header.size())];
      command[1 + below(command.size() - 1)] = randomByte();
    }
    std::string file;
    for (const auto& command : header) file += command;
    const int first =
        below(8) == 0 ? static_cast<int>(below(256)) : 32 + static_cast<int>(below(224));
    const int last = below(8) == 0 ? static_cast<int>(below(256))
                                   : first + static_cast<int>(below(std::min(6, 256 - first)));
    file += Bytes({static_cast<unsigned>(first), static_cast<unsigned>(last)});
    int count = std::max(0, last - first + 1);
    if (below(4) == 0) count += below(2) == 0 ? 1 : -1;
    for (int i = 0; i < 12 * count; ++i) file.push_back(randomByte());
    return file;
  };
  auto mutated = [&](std::string file) {
    for (std::size_t n = 1 + below(3); n > 0; --n) {
      switch (below(4)) {
        case 0:
          if (!file.empty()) file[below(file.size())] = randomByte();
          break;
        case 1:
          file.insert(below(file.size() + 1), 1, randomByte());
          break;
        case 2:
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
    for (auto& b : file) b = below(3) == 0 ? '\x1B' : randomByte();
    return file;
  };

  const auto start = std::chrono::steady_clock::now();
  int read = 0;
  int refused = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::string input = i % 3 == 0 ? pieced() : i % 3 == 1 ? mutated(pieced()) : noise();
    try {
      const TDownloadFont font = ParseDownloadFont(input, "fuzz.fnt");
      ++read;
      ASSERT_EQ(font.Definitions.size(),
                static_cast<std::size_t>(font.LastCode - font.FirstCode + 1));
      const std::string written =
          EncodeDownloadFont(font.Options, font.FirstCode, font.LastCode, SymbolsFrom(font));
      // Only a file of exactly the written layout is read: no byte ignored, none made up.
      ASSERT_EQ(written.size(), input.size()) << i;
      const TDownloadFont again = ParseDownloadFont(written, "again.fnt");
      EXPECT_TRUE(SameOptions(again.Options, font.Options)) << i;
      ASSERT_EQ(again.Definitions.size(), font.Definitions.size()) << i;
      for (std::size_t k = 0; k < font.Definitions.size(); ++k) {
        EXPECT_TRUE(std::equal(font.Definitions[k].begin() + 1, font.Definitions[k].end(),
                               again.Definitions[k].begin() + 1))
            << i << " definition " << k;
      }
    } catch (const EFontReadError& e) {
      ++refused;
      ASSERT_NE(std::string(e.what()).find("\"fuzz.fnt\""), std::string::npos) << i << e.what();
    }
  }
  EXPECT_GT(read, 200);
  EXPECT_GT(refused, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

}  // namespace
