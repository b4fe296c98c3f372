#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "TextFilter.h"

namespace {

using TextToDotfont = TextFilter;

// The queue's PPD with another value for the font.
std::string WithFont(const std::string& value) {
  std::string ppd = TextQueuePpd(Font);
  const std::string keyword = "*" + std::string(FontKeyword) + ":";
  const auto start = ppd.find(keyword);
  return ppd.substr(0, start) + keyword + " " + value + "\n*End\n";
}

TEST_F(TextToDotfont, PrintsTextAfterTheFontAsThePrinterExpectsIt) {
  struct Case {
    const char* Name;
    std::string Options;
    std::string Text;
    int PageLength;
    std::string Printed;  // after the font and the page set-up
    std::string Warnings;
  };
  const std::string x85(85, 'x');
  const std::string x80(80, 'x');
  const std::vector<Case> cases = {
      {"the first line, in CP866", "", "Привет, Ёж №1\n", 70,
       "\x8F\xE0\xA8\xA2\xA5\xE2, \xF0\xA6 \xFC"
       "1\r\n\f",
       ""},
      {"no newline at the end", "", "ab", 70, "ab\r\n\f", ""},
      {"CR LF is kept once", "", "a\r\nb\r\n", 70, "a\r\nb\r\n\f", ""},
      {"a CR alone returns the carriage", "", "ab\r__\n", 70, "ab\r__\r\n\f", ""},
      {"empty lines", "", "\n\na\n", 70, "\r\n\r\na\r\n\f", ""},
      {"tabs stop at every 8th column", "", "a\tb\n\tc\n1234567\td\n12345678\te\n", 70,
       "a       b\r\n        c\r\n1234567 d\r\n12345678        e\r\n\f", ""},
      {"wrapped at 80", "", x85 + "\n" + x80 + "\n", 70,
       x80 + "\r\n" + "xxxxx\r\n" + x80 + "\r\n\f", ""},
      {"cut with wrap=false", "wrap=false", x85 + "\nab\n", 70, x80 + "\r\nab\r\n\f", ""},
      {"a tab stops at the line's end", "wrap=false", std::string(78, 'y') + "\tz\n", 70,
       std::string(78, 'y') + "  \r\n\f", ""},
      {"left and right margins", "page-left=2 page-right=69", "abcdefghij\n\tk\n", 70,
       "  abcdefghi\r\n  j\r\n          k\r\n\f", ""},
      // After a page's last line feed the paper stands at the next form's top.
      {"A4: 70 lines a page", "", Lines(71, "x"), 70, Lines(71, "x") + "\f", ""},
      {"A4, a full page ends at the next form's top", "", Lines(70, "x"), 70, Lines(70, "x"), ""},
      {"Letter: 66 lines a page", "PageSize=Letter", Lines(67, "x"), 66, Lines(67, "x") + "\f", ""},
      {"Letter as media", "media=Letter", Lines(67, "x"), 66, Lines(67, "x") + "\f", ""},
      {"Legal", "PageSize=Legal", "x\n", 84, "x\r\n\f", ""},
      {"top and bottom margins", "page-top=2 page-bottom=3", Lines(66, "x"), 70,
       "\r\n\r\n" + Lines(65, "x") + "\f" + "\r\n\r\n" + "x\r\n\f", ""},
      {"a form feed of the text", "", "a\fb\n\f", 70, "a\r\n\fb\r\n\f", ""},
      {"a form feed at a form's top moves nothing", "", "\f" + Lines(70, "x") + "\f\fb\n", 70,
       Lines(70, "x") + "b\r\n\f", ""},
      {"stand-ins for typography", "", "— – ‒ «а» „б“ ”‘’‚ …\u00A0|\u2009|\u202F|\u2007|\n", 70,
       "- - - \"\xA0\" \"\xA1\" \"''' ... | | | |\r\n\f", ""},
      {"what CP866 lacks prints as ?", "", "€5, ä€\u0085\n", 70, "?5, ???\r\n\f",
       "WARNING: Символы, которых нет в CP866, напечатаны как «?»: U+20AC €, U+00E4 ä, "
       "U+0085\n"},
      {"stray bytes that are not UTF-8 print as ? and the text goes on", "",
       "a\xFF\xD0"
       "b, and the rest of the line is fine\n\xE2\x82",
       70, "a??b, and the rest of the line is fine\r\n??\r\n\f",
       "WARNING: Текст не в кодировке UTF-8, напечатаны как «?»: байт 0xFF, байт 0xD0, байт "
       "0xE2, байт 0x82\n"},
      {"CP866 passes as it is", "dotfont-charset=cp866", "\x8F\xE0\r\n\xB0\xFF\n", 70,
       "\x8F\xE0\r\n\xB0\xFF\r\n\f", ""},
      {"another charset", "dotfont-charset=WINDOWS-1251", "\xCF\xF0\xE8\xE2\xE5\xF2 \xB9\n", 70,
       "\x8F\xE0\xA8\xA2\xA5\xE2 \xFC\r\n\f", ""},
      {"a byte order mark is no text", "", "\xEF\xBB\xBFok\n", 70, "ok\r\n\f", ""},
      {"other control codes never reach the printer", "",
       "a\x01\x7F\x07\x13\x18\x08"
       "b\v\n",
       70, "ab\r\n\f", ""},
      {"nothing to print", "", "", 70, "", ""},
  };
  for (const Case& c : cases) {
    for (const bool fromFile : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (fromFile ? ", from a file" : ", on stdin"));
      const TProgramRun run = Filter(c.Text, c.Options, fromFile);
      EXPECT_EQ(run.Status, 0) << run.Err;
      EXPECT_EQ(run.Out, Font + PageSetup(c.PageLength) + c.Printed);
      EXPECT_EQ(Messages(run.Err), c.Warnings);
    }
  }
}

TEST_F(TextToDotfont, ALongTextStreamsThroughAndCountsItsPages) {
  // Two-byte letters across the filter's reads; 100 lines to a wrapped 160-letter line.
  std::string text;
  std::string printed;
  for (int i = 0; i < 1000; ++i) {
    text += std::string(80, ' ') + "Яя" + std::string(78, 'z') + "\n";
    printed += std::string(80, ' ') + "\r\n" + "\x9F\xEF" + std::string(78, 'z') + "\r\n";
  }
  printed += "\f";
  const TProgramRun run = Filter(text);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_TRUE(run.Out == Font + PageSetup(70) + printed) << "printed bytes differ";
  EXPECT_NE(run.Err.find("PAGE: 29 1\n"), std::string::npos) << run.Err;
}

TEST_F(TextToDotfont, AnotherScriptIsNamedInPart) {
  // 40 ideographs, U+4E00 on: 32 are named, the rest counted.
  std::string text;
  for (char32_t c = 0x4E00; c < 0x4E28; ++c) {
    text += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
             static_cast<char>(0x80 | (c & 0x3F))};
  }
  const TProgramRun run = Filter(text + "\n");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, Font + PageSetup(70) + std::string(40, '?') + "\r\n\f");
  EXPECT_NE(run.Err.find("WARNING: Символы, которых нет в CP866, напечатаны как «?»: U+4E00 一, "
                         "U+4E01 丁, "),
            std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find(", U+4E1F 丟 и ещё 8\n"), std::string::npos) << run.Err;
}

TEST_F(TextToDotfont, CopiesRepeatTheTextAfterOneFont) {
  for (const bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "from a file" : "on stdin");
    TProgramRun run = Filter("ab\n", "", fromFile, "3");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, Font + PageSetup(70) + "ab\r\n\fab\r\n\fab\r\n\f");
    // Each copy starts at a form's top: a full page needs no form feed.
    run = Filter(Lines(70, "x"), "", fromFile, "2");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, Font + PageSetup(70) + Lines(140, "x"));
    EXPECT_NE(run.Err.find("PAGE: 1 2\n"), std::string::npos) << run.Err;
  }
}

TEST_F(TextToDotfont, StopsTheJobOnlyWhenTheQueueCannotPrint) {
  struct Case {
    const char* Name;
    std::function<void()> Before;
    std::string Options;
    std::string Error;
  };
  const std::vector<Case> cases = {
      {"an unknown charset", nullptr, "dotfont-charset=NOSUCH-8",
       "ERROR: Система не знает кодировки «NOSUCH-8»\n"},
      {"a PPD without the font",
       [this] { WriteFileBytes(Ppd, TextQueuePpd(Font).substr(0, TextQueuePpd(Font).find("*%"))); },
       "", "ERROR: В PPD " + Ppd + " нет шрифта: очередь создана не программой dotfont\n"},
      {"no PPD", [this] { std::filesystem::remove(Ppd); }, "",
       "ERROR: Не удалось прочитать PPD " + Ppd + ": Unable to open PPD file\n"},
      // The font as the download-file reader checks it.
      {"a font cut short", [this] { WriteFileBytes(Ppd, WithFont("\"1B2600414204800000\"")); }, "",
       "ERROR: Шрифт в PPD " + Ppd +
           " не годится (Файл «dotfontFont» не является файлом шрифта: файл обрывается после "
           "байта 8, в описании символа с кодом 65). Сделайте очередь заново: dotfont "
           "--add-printer\n"},
      {"ESC @ as the font, unquoted", [this] { WriteFileBytes(Ppd, WithFont("1B40")); }, "",
       "ERROR: Шрифт в PPD " + Ppd +
           " не годится (Файл «dotfontFont» не является файлом шрифта: неизвестная команда в "
           "байте 0). Сделайте очередь заново: dotfont --add-printer\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFileBytes(Ppd, TextQueuePpd(Font));
    if (c.Before) c.Before();
    const TProgramRun run = Filter("ab\n", c.Options);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, c.Error);
  }
  const TProgramRun usage = RunCaptured({TEXTTODOTFONT, "42"});
  EXPECT_EQ(usage.Status, 1);
  EXPECT_TRUE(usage.Err.starts_with("ERROR: ")) << usage.Err;
}

TEST(QueuePpd, CarriesTheFontAndPassesCupsTestppd) {
  std::string font;
  for (int b = 0; b < 256; ++b) font.push_back(static_cast<char>(b));
  font = font + font;
  const std::string ppd = TextQueuePpd(font);
  const std::string keyword = "*" + std::string(FontKeyword) + ": \"";
  const auto start = ppd.find(keyword);
  ASSERT_NE(start, std::string::npos);
  const auto end = ppd.find('"', start + keyword.size());
  EXPECT_EQ(FontFromPpdValue(ppd.substr(start + keyword.size(), end - start - keyword.size())),
            font);
  for (const char* bad : {"", "1", "1G", "0x12", "12 3"}) {
    EXPECT_EQ(FontFromPpdValue(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(FontFromPpdValue(" 1b\n26 "), std::string("\x1B&"));
  std::istringstream lines(ppd);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 255u) << line;

  if (!HaveProgram("cupstestppd")) return Missing("cupstestppd");
  const TTempDir dir;
  WriteFileBytes(dir / "text.ppd", ppd);
  // -W filters: the filters are CUPS's own and ours, not all installed here.
  const TProgramRun run = RunCaptured({"cupstestppd", "-W", "filters", dir / "text.ppd"});
  EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
}

TEST(QueuePpd, PageLinesAreSixAnInch) {
  EXPECT_EQ(PageLines(792), 66);   // Letter
  EXPECT_EQ(PageLines(842), 70);   // A4
  EXPECT_EQ(PageLines(1008), 84);  // Legal
  EXPECT_EQ(PageLines(12), 1);
  EXPECT_EQ(PageLines(11.9), 0);
}

}  // namespace
