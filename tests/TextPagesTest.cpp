/*
 * Runs the text filter as a child process on small texts and checks the bytes it prints, its
 * messages and its exit status. Tables of cases go through the fixture's Filter, and the expected
 * output is put together as the font, the page set-up, the case's own bytes and the job's end.
 * Where the layout on paper matters more than the bytes, the part after the set-up goes through
 * FeedPaper, which turns it into lines per sheet. The last two tests are about when output comes,
 * so they drive the filter over pipes with TRunningFilter and read while the input is still open.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "PrinterCodes.h"
#include "TextFilter.h"
#include "Translate.h"

// The filter's pages as the paper has them, its margins, a DOS program's
// printer codes, data that is no text, and the queue's options.

extern char** environ;

namespace {

using TextPages = TextFilter;

// Adds no line end of its own, unlike Lines. The texts built with it mostly end in a bare LF, and
// the CR in the expected output comes from the filter.
std::string Repeat(int count, const std::string& text) {
  std::string repeated;
  for (int i = 0; i < count; ++i) repeated += text;
  return repeated;
}

// FeedPaper does the judging here: a form feed sent after line feeds have already filled the page
// would add a sheet of 0 lines, so comparing the sheets also catches blank paper.
TEST_F(TextPages, AreAsThePaperHasThemWithNoBlankSheet) {
  struct Case {
    const char* Name;
    std::string Options;
    std::string Text;
    int PageLength;
    std::vector<int> Sheets;  // the lines of text on each
  };
  const std::string x = "x\n";
  // 6 inches at 6 lines per inch is 36 lines, and 200 lines make five full sheets and one of 20.
  const std::vector<int> sixInch = {36, 36, 36, 36, 36, 20};
  // Margins take lines from the page: 70 - 2 - 3 leaves 65. In 1/8-inch lines A4 is 70 * 36 = 2520
  // units of 1/216 inch, and 2520 / 27 gives 93 whole lines with 9 units left, so a form feed has
  // to end that page. A 72-line form is 2592 units, exactly 96 such lines, and line feeds alone
  // end it. ESC 0 is written as two literals because a hex escape takes in the digits that follow
  // it.
  const std::vector<Case> cases = {
      {"a line short of a page", "", Repeat(69, x), 70, {69}},
      {"a page", "", Repeat(70, x), 70, {70}},
      {"a line over", "", Repeat(71, x), 70, {70, 1}},
      {"two pages", "", Repeat(140, x), 70, {70, 70}},
      {"200 lines on A4", "", Repeat(200, x), 70, {70, 70, 60}},
      {"Letter", "PageSize=Letter", Repeat(133, x), 66, {66, 66, 1}},
      {"200 lines on a 6-inch form", "media=w612h432", Repeat(200, x), 36, sixInch},
      {"a custom 6-inch form", "media=Custom.8x6in", Repeat(200, x), 36, sixInch},
      {"a page length in lines", "page-length=36", Repeat(200, x), 36, sixInch},
      {"a page length over the paper's",
       "PageSize=Letter page-length=72",
       Repeat(100, x),
       72,
       {72, 28}},
      {"a 12-inch fanfold", "media=FanFoldGerman", Repeat(100, x), 72, {72, 28}},
      {"top and bottom margins", "page-top=2 page-bottom=3", Repeat(130, x), 70, {65, 65}},
      {"top and bottom margins, a line over",
       "page-top=2 page-bottom=3",
       Repeat(131, x),
       70,
       {65, 65, 1}},
      {"margins on a 6-inch form",
       "page-length=36 page-top=1 page-bottom=1",
       Repeat(68, x),
       36,
       {34, 34}},
      {"form feeds of the text", "", "a\fb\fc\n", 70, {1, 1, 1}},
      {"a form feed after a full page", "", Repeat(70, x) + "\fb\n", 70, {70, 1}},
      // The text's form feeds eject a sheet each, blank ones too, but where
      // the paper already stands at a form's top by line feeds or the start.
      {"form feeds in a row eject blank sheets", "", "a\f\f\fb\n", 70, {1, 0, 0, 1}},
      {"a full page, then two form feeds", "", Repeat(70, x) + "\f\fb\n", 70, {70, 0, 1}},
      {"a form feed at the start", "", "\fa\n", 70, {1}},
      {"two form feeds at the start", "", "\f\fa\n", 70, {0, 1}},
      {"a text that ends in a form feed", "", Repeat(30, x) + "\f", 70, {30}},
      {"a full page's last line ends in a form feed", "", Repeat(69, x) + "x\f", 70, {70}},
      {"a form feed after the bottom margin's page break",
       "page-bottom=5",
       Repeat(65, x) + "\fb\n",
       70,
       {65, 1}},
      {"empty lines into the bottom margin, then a form feed",
       "page-length=10 page-bottom=2",
       Repeat(8, x) + "\n\n\fb\n",
       10,
       {8, 1}},
      {"only form feeds", "", "\f\f", 70, {0}},
      {"a page of empty lines is a page", "", Repeat(70, "\n") + x, 70, {0, 1}},
      {"1/8-inch lines: 93 on A4",
       "",
       "\x1B"
       "0" +
           Repeat(120, x),
       70,
       {93, 27}},
      {"1/8-inch lines: 96 fill a 12-inch form",
       "page-length=72",
       "\x1B"
       "0" +
           Repeat(192, x),
       72,
       {96, 96}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TProgramRun run = Filter(c.Text, c.Options);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string head = Font + PageSetup(c.PageLength);
    // A fatal check, since the substr below is meaningless, or throws, when the output does not
    // begin with the expected head.
    ASSERT_TRUE(run.Out.starts_with(head));
    const TPaper paper = FeedPaper(run.Out.substr(head.size()), c.PageLength);
    EXPECT_EQ(paper.Sheets, c.Sheets);
    // A last sheet that is part full must be ejected as well, or the next job would start in the
    // middle of a form.
    EXPECT_TRUE(paper.EndsAtTopOfForm);
  }
}

// Option values at the ends of the int range and below zero must be brought into range before any
// arithmetic or padding uses them. The page length ends up between 1 and 127 lines.
TEST_F(TextPages, MarginsStayOnThePage) {
  struct Case {
    std::string Options;
    std::string Text;
    // Keeps a huge margin from turning into a huge run of spaces.
    std::size_t MaxBytes;  // of the printed text
    int PageLength;
  };
  // 9875 letters. With the left margin cut to 79 columns each printed line holds one letter, 79 +
  // 1 + 2 = 82 bytes with CR LF, so about 810,000 bytes come out, under the limit of 1,000,000.
  const std::string tenKilobytes = Repeat(125, std::string(79, 'x') + "\n");
  const std::vector<Case> cases = {
      {"page-left=2147483647", "x", 200, 70},
      {"page-left=99999", tenKilobytes, 1'000'000, 70},
      {"page-left=126 page-right=2147483647", tenKilobytes, 1'000'000, 70},
      {"page-right=2147483647 page-left=2147483647", "x\n", 200, 70},
      {"page-top=2147483647 page-bottom=2147483647", Repeat(3, "x\n"), 10'000, 70},
      {"page-top=-2147483648 page-left=-5 page-bottom=-1", "x\n", 200, 70},
      {"page-length=2147483647", "x\n", 200, 127},
      {"page-length=-2147483648", Repeat(3, "x\n"), 200, 1},
      {"page-length=0 page-top=5", Repeat(3, "x\n"), 200, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Options);
    const TProgramRun run = Filter(c.Text, c.Options);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string head = Font + PageSetup(c.PageLength);
    ASSERT_TRUE(run.Out.starts_with(head)) << run.Out.substr(0, 64);
    const std::string printed = run.Out.substr(head.size());
    EXPECT_LE(printed.size(), c.MaxBytes);
    // No line runs past the page's 80 columns.
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
      // Spaces count too, so the left margin is part of the 80 columns, while CR, form feed and
      // ESC lie below the space and are not counted.
      ASSERT_LE(std::count_if(line.begin(), line.end(), [](char c) { return c >= ' '; }), 80);
    }
    EXPECT_TRUE(FeedPaper(printed, c.PageLength).EndsAtTopOfForm);
  }
}

TEST_F(TextPages, SayWhereThePaperOrTheMarginsAreNotAsAsked) {
  struct Case {
    std::string Options;
    std::string Warnings;
  };
  // The numbers are the rounded length in mm and the lines per page. A5 is 210 mm, or 49.6 lines,
  // so 50 are used and the paper drifts; 6.1 inches is 36.6 lines, so 37. Small differences pass
  // without a warning: 6.03 inches is 36.18 lines. A page length given in lines also silences it.
  const auto paper = [](const std::string& mm, const std::string& lines) {
    return FormatText(
        "WARNING: Длина бумаги (%1 мм) — не целое число строк по 1/6 дюйма: на странице %2 "
        "строк, и место отрыва будет смещаться от страницы к странице. Длину страницы в строках "
        "задаёт -o page-length=…\n",
        {mm, lines});
  };
  // Takes the margins after cutting, not those asked for. One column and one line must stay free,
  // and the left and top margins are served first: left 70 with right 20 leaves 80 - 70 - 1 = 9
  // for the right, and top 30 with bottom 10 on 36 lines leaves 5 for the bottom. A negative
  // margin becomes 0 and is reported as well.
  const auto margins = [](int left, int right, int top, int bottom) {
    return FormatText(
        "WARNING: Поля не помещаются на странице и урезаны: слева %1, справа %2 "
        "столбцов, сверху %3, снизу %4 строк\n",
        {std::to_string(left), std::to_string(right), std::to_string(top), std::to_string(bottom)});
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"PageSize=Letter", ""},
      {"media=A5", paper("210", "50")},
      {"media=A5 page-length=50", ""},
      {"media=Custom.8x6.1in", paper("155", "37")},
      {"media=Custom.8x6.03in", ""},
      {"page-left=10 page-right=10 page-top=10 page-bottom=10", ""},
      {"page-left=100", margins(79, 0, 0, 0)},
      {"page-left=70 page-right=20", margins(70, 9, 0, 0)},
      {"page-top=80 page-bottom=3", margins(0, 0, 69, 0)},
      {"page-length=36 page-top=30 page-bottom=10", margins(0, 0, 30, 5)},
      {"page-left=-3", margins(0, 0, 0, 0)},
      {"media=A5 page-right=2147483647", paper("210", "50") + margins(0, 79, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Options);
    const TProgramRun run = Filter("x\n", c.Options, false, "2");
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Once for the job, not for each copy.
    EXPECT_EQ(Messages(run.Err), c.Warnings);
  }
}

TEST_F(TextPages, AProgramsPrinterCodesReachThePrinterAndItsTextIsPrintedAsText) {
  struct Case {
    const char* Name;
    std::string Options;
    std::string Text;
    std::string Printed;  // after the font and the page set-up
    // A skipped code is named once, in the order first met: the text with ESC C twice lists it
    // once. Its parameters must go with it, or they would print as text; the 0x55 bytes after ESC
    // & are the letter U. ESC C takes one byte, or two when the first is zero.
    std::string Warnings;
  };
  const std::string cp866 = "dotfont-charset=cp866";
  const std::string report = "\x8E\xE2\xE7\xA5\xE2";  // Отчет
  const std::string total = "\x88\xE2\xAE\xA3\xAE";   // Итого
  // Longer than a condensed line of 137 columns, so three dashes are left for the next line.
  const std::string dashes(140, '-');
  // ESC $ counts in 1/60 inch from the paper's left edge, so the margin is added to it: 5 columns
  // of 1/10 inch are 30, and 0x3C (60) becomes 0x5A (90). After ESC M the characters are narrower
  // and two spaces would fall short of the margin, so it is reached with ESC $ 12, which is 2/10
  // inch. A graphics code without all its data is dropped, because the printer would take the
  // bytes that follow, the job's end among them, as the picture.
  const std::vector<Case> cases = {
      // The font selects draft mode, which the reset keeps too.
      {"a reset keeps the font; bold", cp866,
       "\x1B@\x1B"
       "E" +
           report +
           "\x1B"
           "F\r\n",
       TextAttributesReset(Draft) +
           "\x1B"
           "E" +
           report +
           "\x1B"
           "F\r\n\f",
       ""},
      {"underline with its parameters as bytes", cp866,
       "\x1B-" + std::string(1, '\x01') + total + "\x1B-" + std::string(1, '\0') + "\r\n",
       "\x1B-" + std::string(1, '\x01') + total + "\x1B-" + std::string(1, '\0') + "\r\n\f", ""},
      {"condensed lines of 132 columns", cp866, "\x0F" + dashes.substr(0, 132) + "\x12\r\n",
       "\x0F" + dashes.substr(0, 132) + "\x12\r\n\f", ""},
      {"condensed wraps at 137 columns", cp866, "\x0F" + dashes + "\r\n",
       "\x0F" + dashes.substr(0, 137) + "\r\n---\r\n\f", ""},
      {"double width wraps at 40", cp866, "\x1BW\x01" + std::string(41, 'x') + "\r\n",
       "\x1BW\x01" + std::string(40, 'x') + "\r\nx\r\n\f", ""},
      {"double width for a line", cp866, "\x0E" + std::string(50, 'x') + "\r\n",
       "\x0E" + std::string(40, 'x') + "\r\n" + std::string(10, 'x') + "\r\n\f", ""},
      // A 9-pin printer ends it at a carriage return: the line holds 80 columns again.
      {"double width ends at a carriage return", cp866,
       "\x0E"
       "AB\r" +
           std::string(79, 'y') + "\r\n",
       "\x0E"
       "AB\r" +
           std::string(79, 'y') + "\r\n\f",
       ""},
      {"1/8-inch lines, 93 a page", cp866,
       "\x1B"
       "0" +
           Lines(94, "x"),
       "\x1B"
       "0" +
           Lines(93, "x") + "\fx\r\n\f",
       ""},
      {"graphics with their data", cp866, "\x1BK" + Bytes({3, 0, 0, 0x7F, 0}) + "a\r\n",
       "\x1BK" + Bytes({3, 0, 0, 0x7F, 0}) + "a\r\n\f", ""},
      {"codes that would undo the font or the paging are left out", cp866,
       "\x1B"
       "C\x14"
       "a\x1B&" +
           std::string(1, '\0') + "AA" + std::string(12, '\x55') +
           "b\x1Bt\x01\x1B"
           "7\x1BR\x07\x1B"
           "C" +
           std::string(1, '\0') + "\x06" + "c\r\n",
       "abc\r\n\f",
       "WARNING: Команды принтера, которые очередь не передаёт, пропущены: ESC C, ESC &, "
       "ESC t, ESC 7, ESC R\n"},
      {"a code cut short at the end", cp866, "a\r\n\x1BK\x05", "a\r\n\f",
       "WARNING: Команды принтера, которые очередь не передаёт, пропущены: ESC K\n"},
      {"printer codes in UTF-8", "",
       "\x1B"
       "EЖирный\x1B"
       "F\n",
       "\x1B"
       "E\x86\xA8\xE0\xAD\xEB\xA9\x1B"
       "F\r\n\f",
       ""},
      {"a terminal's colours are left out whole", "", "\x1B[1;31mred\x1B[0m\n", "red\r\n\f",
       "WARNING: Команды принтера, которые очередь не передаёт, пропущены: ESC [\n"},
      {"no printer codes in UTF-16", "dotfont-charset=UTF-16LE", std::string("\x1B\x04\n\0", 4),
       "\x8B\r\n\f", ""},
      {"positions count from the left margin", "page-left=5 " + cp866,
       "a\x1B$\x3C" + std::string(1, '\0') + "b\r\n",
       "     a\x1B$\x5A" + std::string(1, '\0') + "b\r\n\f", ""},
      {"the left margin in another pitch", "page-left=2 " + cp866, "\x1BMa\r\n",
       "\x1BM\x1B$\x0C" + std::string(1, '\0') + "a\r\n\f", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TProgramRun run = Filter(c.Text, c.Options);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, Font + PageSetup(70) + c.Printed + JobEnd);
    EXPECT_EQ(Messages(run.Err), c.Warnings);
  }
}

// The filter has to follow the carriage to know where text wraps. These codes push that position
// to its limits, and the codes themselves must still reach the printer unchanged.
TEST_F(TextPages, CodesThatMoveTheCarriageFarKeepItOnTheLine) {
  struct Case {
    const char* Name;
    std::string Options;
    std::string Text;
    std::string Printed;  // after the font and the page set-up
  };
  const std::string right = "\x1B\\" + Bytes({0xFF, 0x7F});  // 32767/120 inch
  // 20000 * 32767 is 655,340,000 steps of 1/120 inch. A sum kept in a unit four times finer would
  // overflow a 32-bit int, so the position has to be limited as it goes.
  const std::string farRight = Repeat(20000, right);
  // The count is 255 + 255 * 256 = 65535 columns, matching the data bytes. The position must stop
  // at the line's end: only then does the short move back leave room for the letter without a
  // wrap.
  const std::string widest = "\x1BK" + Bytes({0xFF, 0xFF}) + std::string(65535, '\x01');
  // The offset is a signed 16-bit number, low byte first: 0xFF9C is -100.
  const std::string back = "\x1B\\" + Bytes({0x9C, 0xFF});  // 100/120 inch to the left
  // 65535 is the most two bytes can hold. Adding the 30 units of a 5-column margin would wrap
  // round to a place near the left edge, so the code goes out as it is and the text after it moves
  // to the next line.
  const std::string lastPlace = "\x1B$" + Bytes({0xFF, 0xFF});
  const std::vector<Case> cases = {
      {"far to the right, then text on the next line", "", farRight + "ab\n",
       farRight + "\r\nab\r\n\f"},
      {"a tab there too", "", farRight + "\tb\n", farRight + "\r\n        b\r\n\f"},
      {"far to the left stops at the margin", "", "\x1B\\" + Bytes({0, 0x80}) + "ab\n",
       "\x1B\\" + Bytes({0, 0x80}) + "ab\r\n\f"},
      {"graphics past the line's end, then back", "", widest + back + "a\n",
       widest + back + "a\r\n\f"},
      {"the last place ESC $ reaches, past the left margin", "page-left=5", lastPlace + "a\n",
       "     " + lastPlace + "\r\n     a\r\n\f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TProgramRun run = Filter(c.Text, c.Options);
    ASSERT_EQ(run.Status, 0) << run.Err.substr(0, 2000);
    // Compared as a bool so that a failure does not dump tens of kilobytes; the first 200 bytes
    // after the font are shown instead.
    EXPECT_TRUE(run.Out == Font + PageSetup(70) + c.Printed + JobEnd)
        << testing::PrintToString(run.Out.substr(Font.size(), 200));
  }
}

TEST_F(TextPages, TheCapitalLettersOfCp866NeverBecomePrinterCommands) {
  // Ы is 0x9B, which a printer without ESC 6 takes for ESC: "Ы@" would reset it.
  const TProgramRun run = Filter("Ы@ ЫK\x05Ш\n");
  EXPECT_EQ(run.Status, 0) << run.Err;
  // ESC 6 in the page set-up makes 0x9B print as a letter. Taken for ESC, the second one would
  // start graphics with 0x05 and 0x98 as its count, swallowing 38917 bytes. The control byte 5
  // itself is dropped.
  EXPECT_EQ(run.Out, Font + PageSetup(70) + "\x9B@ \x9BK\x98\r\n\f" + JobEnd);
}

TEST_F(TextPages, DataThatIsNoTextIsRefusedAndSendsNothing) {
  struct Case {
    const char* Name;
    std::string Options;
    std::string Data;
    std::string Error;
  };
  // The literal is split after 0x7F because E is a hex digit and would join the escape.
  std::string elf =
      "\x7F"
      "ELF\x02\x01\x01" +
      std::string(9, '\0') + "\x02" + std::string(3, '\0');
  // 37 is odd, so the bytes run through all 256 values, zero among them, in each 256 steps.
  for (int i = 0; i < 4000; ++i) elf += static_cast<char>((i * 37) % 256);
  const std::string binary =
      "ERROR: Задание не напечатано: это не текст в кодировке %1, в нём есть нулевые байты "
      "(двоичный файл?). Байты как есть печатает lp -o raw\n";
  // The program that follows a page of text shows that the data is judged before anything is sent.
  // In the CP866 case each 8-byte line has three unreadable bytes: 0x8F, 0xA5 and 0xE2 before the
  // CR, while 0xE0 0xA8 0xA2 happens to be a valid UTF-8 character. A hundred lines give 300 of
  // 800.
  const std::vector<Case> cases = {
      {"a program", "", elf, FormatText(binary, {"UTF-8"})},
      {"a program as CP866", "dotfont-charset=cp866", elf, FormatText(binary, {"CP866"})},
      {"a program after a page of text", "", Lines(70, "x") + elf, FormatText(binary, {"UTF-8"})},
      {"CP866 text taken for UTF-8", "", Repeat(100, "\x8F\xE0\xA8\xA2\xA5\xE2\r\n"),
       "ERROR: Задание не напечатано: это не текст в кодировке UTF-8 (300 из первых 800 байт в "
       "ней не читаются). Кодировку текста задаёт -o dotfont-charset=…, байты как есть печатает "
       "lp -o raw\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TProgramRun run = Filter(c.Data, c.Options);
    EXPECT_EQ(run.Status, 1);
    // Not even the font may go out before the refusal.
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(Messages(run.Err), c.Error);
  }
}

TEST_F(TextPages, TheQueuesDefaultsApplyAndTheJobsOwnOptionsWin) {
  std::string ppd = TextQueuePpd(Font, Glyphs);
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"*Defaultpage-left: 0", "*Defaultpage-left: 5"},
           {"*Defaultwrap: True", "*Defaultwrap: False"},
           {"*Defaultdotfont-charset: UTF-8", "*Defaultdotfont-charset: CP866"},
           {"*Defaultpage-length: Auto", "*Defaultpage-length: 36"}}) {
    const auto at = ppd.find(from);
    // Stops the test if the PPD no longer has the line in this form; otherwise a default would
    // stay unchanged and the cases would test something else.
    ASSERT_NE(at, std::string::npos) << from;
    ppd.replace(at, from.size(), to);
  }
  // Replaces the PPD that SetUp wrote. Each test has its own fixture object and directory, so the
  // others keep the plain defaults.
  WriteFileBytes(Ppd, ppd);
  const std::string line = "\x8F" + std::string(79, 'x');  // П in CP866, and 80 columns
  struct Case {
    std::string Options;
    std::string Text;
    int PageLength;
    std::string Printed;
  };
  // With wrap off the line is cut at the paper's edge: a margin of 5 leaves 75 columns, the first
  // letter and 74 of the 79 x, and a margin of 2 leaves 78. The queue's length of 36 lines holds
  // even when the job picks Letter; page-length=Auto in the job is what brings back the paper's
  // own 70.
  const std::vector<Case> cases = {
      {"", line + "\n", 36, "     \x8F" + std::string(74, 'x') + "\r\n\f"},
      {"page-left=2", line + "\n", 36, "  \x8F" + std::string(77, 'x') + "\r\n\f"},
      {"page-left=37", "ab\n", 36, std::string(37, ' ') + "ab\r\n\f"},
      {"wrap=true page-left=0", line + "x\n", 36, line + "\r\nx\r\n\f"},
      {"dotfont-charset=UTF-8 page-left=0", "П\n", 36, "\x8F\r\n\f"},
      {"page-length=Auto", "ab\n", 70, "     ab\r\n\f"},
      {"PageSize=Letter", "ab\n", 36, "     ab\r\n\f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Options);
    const TProgramRun run = Filter(c.Text, c.Options);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, Font + PageSetup(c.PageLength) + c.Printed + JobEnd);
  }
}

// The filter on pipes: the test writes its stdin and reads its stdout while it runs.
class TRunningFilter {
 public:
  TRunningFilter(const std::string& ppd, const std::string& copies) {
    int in[2];
    int out[2];
    // Close-on-exec keeps the pipes' original descriptors out of the child, which gets just the
    // copies made as 0 and 1. If it inherited the write end of its own stdin, it would never see
    // the end of its input.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // No file name after the options, so the filter reads stdin.
    std::vector<std::string> args = {TEXTTODOTFONT, "42", "user", "letter.txt", copies, ""};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::string ppdVariable = "PPD=" + ppd;
    // Holds borrowed pointers into environ and ppdVariable, which must live until the spawn call
    // has returned.
    std::vector<char*> envp;
    for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
    envp.push_back(ppdVariable.data());
    envp.push_back(nullptr);
    ::posix_spawn(&Pid, TEXTTODOTFONT, &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // The child's ends are closed here by now; while this process held the output's write end,
    // reading would never reach the end.
    In = in[1];
    Out = out[0];
  }
  ~TRunningFilter() {
    CloseInput();
    ::close(Out);
    // Wait sets Pid to -1, so a child already reaped is not signalled. Otherwise the filter is
    // killed and reaped, so a failed test leaves no process behind.
    if (Pid > 0) {
      ::kill(Pid, SIGKILL);
      ::waitpid(Pid, nullptr, 0);
    }
  }

  // Blocks while the pipe is full, so a text larger than the pipe needs someone reading the output
  // meanwhile; the tests call it from a second thread. It gives up silently on an error, and the
  // output check then fails.
  void Write(const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::write(In, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }
  // Gives the filter its end of input. May be called twice, as the destructor does after a test
  // has closed it.
  void CloseInput() {
    if (In >= 0) ::close(In);
    In = -1;
  }
  // Reads until the output has `size` bytes, or the timeout, or its end.
  std::string ReadAtLeast(std::size_t size, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Output piles up in Printed over the calls, so size counts from the job's start, and a call
    // may return more than was asked for.
    while (Printed.size() < size && std::chrono::steady_clock::now() < deadline) {
      pollfd p{Out, POLLIN, 0};
      // The short poll lets the loop look at the deadline when nothing comes.
      if (::poll(&p, 1, 100) <= 0) continue;
      char buffer[65536];
      const ssize_t n = ::read(Out, buffer, sizeof(buffer));
      if (n <= 0) break;
      Printed.append(buffer, static_cast<std::size_t>(n));
    }
    return Printed;
  }
  // Call it once the output is read to its end: a filter blocked on a full pipe would not exit.
  // Death by a signal gives -1.
  int Wait() {
    int status = 0;
    ::waitpid(Pid, &status, 0);
    Pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t Pid = -1;
  int In = -1;
  int Out = -1;
  std::string Printed;
};

TEST_F(TextPages, CopiesStreamOneAfterAnotherFromAPipe) {
  // More than the start that is judged, so the first copy goes out while the
  // job's data still comes; nothing waits for its end.
  const std::string page = Lines(70, std::string(79, 'x'));
  const std::string text = Repeat(20, page);
  TRunningFilter filter(Ppd, "2");
  std::thread writer([&] { filter.Write(text); });
  const std::size_t head = Font.size() + PageSetup(70).size();
  // The input is still open here, so half of the first copy can arrive only if the filter does not
  // wait for the end of the data.
  const std::string early = filter.ReadAtLeast(head + text.size() / 2, std::chrono::seconds(60));
  EXPECT_GE(early.size(), head + text.size() / 2) << "the first copy waited for the data's end";
  writer.join();
  filter.CloseInput();
  // The font goes once and the page set-up before each copy. The pages are filled exactly by line
  // feeds, so no form feed stands between the copies or at the end.
  const std::string whole = Font + PageSetup(70) + text + PageSetup(70) + text + JobEnd;
  // One byte more than expected makes the read go on to the end of the output, so surplus bytes
  // are caught too.
  const std::string printed = filter.ReadAtLeast(whole.size() + 1, std::chrono::seconds(60));
  EXPECT_EQ(filter.Wait(), 0);
  EXPECT_TRUE(printed == whole) << "printed bytes differ";
}

TEST_F(TextPages, ALineWithoutEndIsPrintedAsItComes) {
  // Two letters and a move back over them, again and again, on one line:
  // what the printer gets comes while the line still does, nothing holds it.
  const std::string unit = "ab\x1B\\" + Bytes({0xE8, 0xFF});  // 24/120 inch to the left
  const std::string piece = Repeat(1 << 16, unit);
  constexpr int Pieces = 20;
  TRunningFilter filter(Ppd, "1");
  // Set by the writer's thread and read by the test's, hence atomic.
  std::atomic<bool> written = false;
  std::thread writer([&] {
    for (int i = 0; i < Pieces; ++i) filter.Write(piece);
    written = true;
    filter.CloseInput();
  });
  const std::size_t head = Font.size() + PageSetup(70).size();
  const std::size_t half = head + Pieces / 2 * piece.size();
  EXPECT_GE(filter.ReadAtLeast(half, std::chrono::seconds(60)).size(), half);
  // A filter that passes bytes on lets the writer run ahead by no more than the pipes and its own
  // buffers hold, while 10 pieces, about 3.9 MB, are still to come.
  EXPECT_FALSE(written) << "the line was held until its end";
  const std::size_t whole =
      head + Pieces * piece.size() + std::string("\r\n\f").size() + JobEnd.size();
  // Must come before the join: with nobody reading, the filter would block on its output, stop
  // taking input, and the writer would never finish.
  const std::string printed = filter.ReadAtLeast(whole + 1, std::chrono::seconds(60));
  writer.join();
  EXPECT_EQ(filter.Wait(), 0);
  EXPECT_EQ(printed.size(), whole);
}

}  // namespace
