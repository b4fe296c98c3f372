/*
 * Runs the text filter as a program on small texts and compares the bytes it prints, its exit
 * status and its messages with what is expected. An expected job is put together in a fixed order:
 * a choice of the printer's table if there is one, the font, then for each copy a page set-up and
 * the text with the glyphs downloaded for it, and last the job's end. The filter finds its font
 * and glyphs in a PPD file, so a test changes the queue by rewriting that file before the run. The
 * PPD tests at the end call the code directly: the PPD must give back the bytes put into it, and a
 * paper's length must become the right count of lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "CodeAllocation.h"
#include "FontReader.h"
#include "QueueGlyphs.h"
#include "TestLine.h"
#include "TextDecoder.h"
#include "TextFilter.h"

namespace {

using TextToDotfont = TextFilter;

// What selects PC866 in the printer's table 1, before the font.
const std::string Pc866 = Bytes({0x1B, '(', 't', 3, 0, 1, 14, 0, 0x1B, 't', 1});

// The queue's PPD with another value for the font.
std::string WithFont(const std::string& value) {
  // Cuts the PPD at the font's keyword and ends it right after the new value, so whatever followed
  // the font is gone too. The value goes in as given: the caller writes the quotes, or leaves them
  // out to test an unquoted value.
  std::string ppd = TextQueuePpd(Font, Glyphs);
  const std::string keyword = "*" + std::string(FontKeyword) + ":";
  const auto start = ppd.find(keyword);
  return ppd.substr(0, start) + keyword + " " + value + "\n*End\n";
}

// Each case runs twice, with the text on stdin and in a file, and both runs must print the same
// bytes. The printed part is written out by hand in the cases, so a change of wrapping, paging or
// glyph codes shows up here as a difference.
TEST_F(TextToDotfont, PrintsTextAfterTheFontAsThePrinterExpectsIt) {
  // PageLength is the number of lines the page set-up must announce, the paper's whole length even
  // when margins leave fewer for text. Warnings is the exact text of the messages, so an empty one
  // means that the case must not warn.
  struct Case {
    const char* Name;
    std::string Options;
    std::string Text;
    int PageLength;
    std::string Printed;  // after the font and the page set-up
    std::string Warnings;
  };
  // One string is five characters too long for a line of 80, the other fits exactly. The exact one
  // must not wrap: it is followed by one line end and no empty line.
  const std::string x85(85, 'x');
  const std::string x80(80, 'x');
  // Margins are taken off the page first: page-left=2 and page-right=69 leave 80 - 2 - 69 = 9
  // columns, so of ten letters the tenth wraps, and a tab stops 8 columns after the margin, at
  // column 10. Top 2 and bottom 3 leave 65 of 70 lines, so the 66th line opens a second page.
  // Glyphs get codes from 176 up, past a code that the text uses for a character of the printer's
  // own: with ░ at 176 in the CP866 case, № gets 177. A missing character is named once however
  // often it occurs, as € is.
  const std::vector<Case> cases = {
      {"Russian from the font, № from the glyphs, which come before its line", "",
       "Привет, Ёж №1\nи №2\n", 70,
       Block(176, U"№") + "\x8F\xE0\xA8\xA2\xA5\xE2, \xF0\xA6 \xB0" + "1\r\n\xA8 \xB0" + "2\r\n\f",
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
      {"a form feed where line feeds or the start left the paper at a form's top moves nothing, "
       "a second one ejects a sheet",
       "", "\f" + Lines(70, "x") + "\f\fb\n", 70, Lines(70, "x") + "\fb\r\n\f", ""},
      {"typography as its own glyphs, stand-ins where the glyphs lack it", "",
       "— – ‒ «а» „б“ ”‘’‚ …\u00A0|\u2009|\u202F|\u2007|\n", 70,
       Block(176, U"—«»…") + "\xB0 - - \xB1\xA0\xB2 \"\xA1\" \"''' \xB3 | | | |\r\n\f", ""},
      {"signs the glyphs lack as their usual spelling", "", "20 ℃, 68 ℉; 5 ₼ 3 ₾\n", 70,
       "20 \xF8"
       "C, 68 \xF8"
       "F; 5 AZN 3 GEL\r\n\f",
       ""},
      {"what no source has prints as ?", "", "€5, ä€\u0085\n", 70,
       Block(176, U"ä") + "?5, \xB0??\r\n\f",
       "WARNING: Символы, которых нет ни в шрифте, ни в принтере, ни в наборе глифов, напечатаны "
       "как «?»: U+20AC €, U+0085\n"},
      {"stray bytes that are not UTF-8 print as ? and the text goes on", "",
       "a\xFF\xD0"
       "b, and the rest of the line is fine\n\xE2\x82",
       70, "a??b, and the rest of the line is fine\r\n??\r\n\f",
       "WARNING: Текст не в кодировке UTF-8, напечатаны как «?»: байт 0xFF, байт 0xD0, байт "
       "0xE2, байт 0x82\n"},
      {"CP866 is read as CP866", "dotfont-charset=cp866", "\x8F\xE0\r\n\xB0\xFC\xFF|\n", 70,
       "\x8F\xE0\r\n" + Block(177, U"№") + "\xB0\xB1 |\r\n\f", ""},
      {"another charset", "dotfont-charset=WINDOWS-1251", "\xCF\xF0\xE8\xE2\xE5\xF2 \xB9\n", 70,
       Block(176, U"№") + "\x8F\xE0\xA8\xA2\xA5\xE2 \xB0\r\n\f", ""},
      {"a byte order mark is no text", "", "\xEF\xBB\xBFok\n", 70, "ok\r\n\f", ""},
      {"other control codes never reach the printer", "",
       "a\x01\x7F\x07\x13\x18\x08"
       "b\v\n",
       70, "ab\r\n\f", ""},
      {"nothing to print", "", "", 70, "", ""},
  };
  for (const Case& c : cases) {
    // The file and stdin are separate ways into the filter, so every rule in the table has to hold
    // for both.
    for (const bool fromFile : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (fromFile ? ", from a file" : ", on stdin"));
      const TProgramRun run = Filter(c.Text, c.Options, fromFile);
      // Characters replaced by ? lead to a warning, not to a failed job: the status stays 0 in
      // those cases too.
      EXPECT_EQ(run.Status, 0) << run.Err;
      // Compared with == inside EXPECT_TRUE because EXPECT_EQ would print the whole binary font on
      // a mismatch. The message starts after the font, and the min keeps substr from throwing when
      // the output is shorter than the font.
      EXPECT_TRUE(run.Out == Font + PageSetup(c.PageLength) + c.Printed + JobEnd)
          << testing::PrintToString(run.Out.substr(std::min(run.Out.size(), Font.size())));
      EXPECT_EQ(Messages(run.Err), c.Warnings);
    }
  }
}

// Feeds in a text far longer than a page and checks that nothing is lost or doubled where one read
// ends and the next begins. A line is 80 + 4 + 78 + 1 = 163 bytes, an odd number, so the two-byte
// letters shift against any even block size from line to line.
TEST_F(TextToDotfont, ALongTextStreamsThroughAndCountsItsPages) {
  // Two-byte letters across the filter's reads; 100 lines to a wrapped 160-letter line.
  std::string text;
  std::string printed;
  for (int i = 0; i < 1000; ++i) {
    text += std::string(80, ' ') + "Яя" + std::string(78, 'z') + "\n";
    // The 160 characters wrap after the 80 blanks, which are printed in full and not trimmed, and
    // the second half starts with the two Russian letters in CP866.
    printed += std::string(80, ' ') + "\r\n" + "\x9F\xEF" + std::string(78, 'z') + "\r\n";
  }
  // 1000 lines of text make 2000 printed ones: 28 pages of 70 and 40 lines on the 29th. That last
  // page is not full, so a form feed has to end it.
  printed += "\f";
  const TProgramRun run = Filter(text);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_TRUE(run.Out == Font + PageSetup(70) + printed + JobEnd) << "printed bytes differ";
  // The first number is the page, the second the count of copies, as CUPS reads them.
  EXPECT_NE(run.Err.find("PAGE: 29 1\n"), std::string::npos) << run.Err;
}

// A text in a script that the queue cannot print would give an endless warning, so the list of
// names stops and the rest becomes a number. Printing itself has no such limit: each character
// still gets its own ?.
TEST_F(TextToDotfont, AnotherScriptIsNamedInPart) {
  // 40 ideographs, U+4E00 on: 32 are named, the rest counted.
  std::string text;
  for (char32_t c = 0x4E00; c < 0x4E28; ++c) {
    // The three-byte form of UTF-8, which is right for this range: U+4E00 becomes E4 B8 80.
    text += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
             static_cast<char>(0x80 | (c & 0x3F))};
  }
  const TProgramRun run = Filter(text + "\n");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, Font + PageSetup(70) + std::string(40, '?') + "\r\n\f" + JobEnd);
  EXPECT_NE(run.Err.find("WARNING: Символы, которых нет ни в шрифте, ни в принтере, ни в наборе "
                         "глифов, напечатаны как «?»: U+4E00 一, U+4E01 丁, "),
            std::string::npos)
      << run.Err;
  // U+4E00 to U+4E1F are the 32 named ones; U+4E20 to U+4E27 are the 8 that are only counted.
  EXPECT_NE(run.Err.find(", U+4E1F 丟 и ещё 8\n"), std::string::npos) << run.Err;
}

// The font goes out once however many copies are asked for, while the page set-up comes again
// before each copy. Stdin is tested as well as a file because stdin cannot be read a second time,
// yet its text has to be printed again.
TEST_F(TextToDotfont, CopiesRepeatTheTextAfterOneFont) {
  for (const bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "from a file" : "on stdin");
    TProgramRun run = Filter("ab\n", "", fromFile, "3");
    EXPECT_EQ(run.Status, 0) << run.Err;
    // A copy that ends in the middle of a page is closed by its own form feed, so the next set-up
    // starts on a new sheet.
    EXPECT_EQ(run.Out, Font + PageSetup(70) + "ab\r\n\f" + PageSetup(70) + "ab\r\n\f" +
                           PageSetup(70) + "ab\r\n\f" + JobEnd);
    // Each copy starts at a form's top: a full page needs no form feed.
    run = Filter(Lines(70, "x"), "", fromFile, "2");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out,
              Font + PageSetup(70) + Lines(70, "x") + PageSetup(70) + Lines(70, "x") + JobEnd);
    // Two copies of one page are reported as page 1 with a count of 2, not as two pages.
    EXPECT_NE(run.Err.find("PAGE: 1 2\n"), std::string::npos) << run.Err;
  }
  // Each copy's characters are coded anew: the glyphs the last one left are used.
  const TProgramRun glyphs = Filter("░\n№\n", "", false, "2");
  EXPECT_EQ(glyphs.Status, 0) << glyphs.Err;
  // ░ holds 176 from the first line on, so № is downloaded to 177 just before its line. The second
  // copy has no download: the printer still has the glyph at 177, and sending it again would only
  // cost time.
  EXPECT_TRUE(glyphs.Out == Font + PageSetup(70) + "\xB0\r\n" + Block(177, U"№") + "\xB1\r\n\f" +
                                PageSetup(70) + "\xB0\r\n\xB1\r\n\f" + JobEnd)
      << testing::PrintToString(glyphs.Out.substr(Font.size()));
}

TEST_F(TextToDotfont, ATextsAttributesEndWithItsCopyAndItsJob) {
  // Bold and italics left on at the end of the text: each copy starts with
  // the reset, and so does the next job.
  const std::string text =
      "\x1B"
      "Ebold \x1B"
      "4italic\n";
  const std::string printed =
      "\x1B"
      "Ebold \x1B"
      "4italic\r\n\f";
  // The text's own escape codes pass through unchanged, so the filter has to undo their effect
  // itself.
  const TProgramRun run = Filter(text, "", false, "2");
  EXPECT_EQ(run.Status, 0) << run.Err;
  // Nothing stands between the end of one copy and the next set-up, so the reset has to be part of
  // PageSetup and JobEnd, as both are compared in full.
  EXPECT_EQ(run.Out, Font + PageSetup(70) + printed + PageSetup(70) + printed + JobEnd);
  // The reset ends each of them, and condensed, double width and the rest.
  const std::string reset = TextAttributesReset(Draft);
  // Some codes are split into two literals because a hex escape in C++ takes every hex digit after
  // it: \x1B followed directly by F or 5 would be read as one longer number. Before H, T, W, P or
  // x no split is needed.
  for (const char* code : {"\x1B"
                           "F",
                           "\x1B"
                           "5",
                           "\x1B-0", "\x1BH", "\x1BT", "\x1BW0", "\x12", "\x14", "\x1BP", "\x1Bx0",
                           "\x1B"
                           "2"}) {
    // Only the presence of each code counts here, not its place in the reset.
    EXPECT_NE(reset.find(code), std::string::npos) << testing::PrintToString(std::string(code));
  }
}

// The printer's table, as the queue's option dotfont-rom names it: PC437 by
// default, PC866 chosen before the font, or none of the printer's own above 127.
TEST_F(TextToDotfont, ThePrintersTableIsTheQueuesOption) {
  // Options are the job's own choice and QueueDefault is the queue's; the case that sets both
  // shows that the job's choice wins.
  struct Case {
    const char* Name;
    std::string Options;
    std::string QueueDefault;  // empty: as dotfont made the queue
    std::string Printed;       // all that precedes the font, then the text
  };
  const std::string text = "\xF2\xFC\xB0\x8F\r\n\f";  // Є, №, ░, П
  // П comes from the font in every case and stays 0x8F. With pc437 ░ is the printer's own and
  // keeps 176, so Є and № are downloaded to 177 and 178, although ░ stands after them in the line.
  // With none ░ needs a glyph as well, and the three take 176 to 178 in the order of the text.
  // With pc866 nothing is downloaded, as the printer has all three at their CP866 codes.
  const std::vector<Case> cases = {
      {"pc437, the default", "", "",
       Font + PageSetup(70) + Block(177, U"Є№") + "\xB1\xB2\xB0\x8F\r\n\f"},
      {"pc437 named", "dotfont-rom=pc437", "",
       Font + PageSetup(70) + Block(177, U"Є№") + "\xB1\xB2\xB0\x8F\r\n\f"},
      {"pc866: Russian beyond the font from the printer", "dotfont-rom=pc866", "",
       Pc866 + Font + PageSetup(70) + text},
      {"pc866 as the queue's default", "", "pc866", Pc866 + Font + PageSetup(70) + text},
      {"the job's own choice wins", "dotfont-rom=none", "pc866",
       Font + PageSetup(70) + Block(176, U"Є№░") + "\xB0\xB1\xB2\x8F\r\n\f"},
      {"none: nothing of the printer's own above 127", "dotfont-rom=none", "",
       Font + PageSetup(70) + Block(176, U"Є№░") + "\xB0\xB1\xB2\x8F\r\n\f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Built anew for each case, so that a default set by one case does not stay for the next.
    std::string ppd = TextQueuePpd(Font, Glyphs);
    if (!c.QueueDefault.empty()) {
      const std::string line = "*Defaultdotfont-rom: pc437";
      // Without this check a renamed option would end in an exception from replace, which does not
      // accept npos as a position.
      ASSERT_NE(ppd.find(line), std::string::npos);
      ppd.replace(ppd.find(line), line.size(), "*Defaultdotfont-rom: " + c.QueueDefault);
    }
    WriteFileBytes(Ppd, ppd);
    const TProgramRun run = Filter("Є№░П\n", c.Options);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(run.Out == c.Printed + JobEnd) << testing::PrintToString(run.Out);
  }
}

// What the page shows in each place is the text's character there: the
// font's glyph, the glyph downloaded for it, or the printer's own same
// character, never the printer's glyph of another.
void ExpectPrintedAsMeant(const std::string& job, const std::vector<std::u32string>& lines) {
  // The expected picture is worked out from the font and the glyph bank, not from the codes in the
  // job, so it does not matter which code the filter chose for a character.
  const TDownloadFont font = ParseDownloadFont(Font, "font");
  const TCodePage& cp866 = Cp866();
  // The definition a character should print with: the font's own if the font has its CP866 code,
  // otherwise the bank's glyph. Definitions starts at FirstCode, hence the subtraction.
  const auto definition = [&](char32_t c) {
    const int code = cp866.Code(c);
    return font.Defines(code) ? font.Definitions[code - font.FirstCode] : GlyphOf(c);
  };
  const TPrintedLine printed = PrintedJob(job);
  // How often each place was printed, by line and column.
  std::map<std::pair<int, int>, int> shown;
  for (const TPrintedCell& cell : printed.Cells) {
    // A cell's X is counted in dots, so dividing by the cell's width gives the column.
    const int column = cell.X / Esc9Pin.CellWidth;
    ASSERT_LT(static_cast<std::size_t>(cell.Line), lines.size());
    const std::u32string& line = lines[static_cast<std::size_t>(cell.Line)];
    // A cell past the end of its line may hold nothing but a space.
    const char32_t meant = static_cast<std::size_t>(column) < line.size() ? line[column] : U' ';
    // The spaces of a pass that prints other characters of the line.
    if (cell.LeftToPrinter && cell.Character == U' ') continue;
    SCOPED_TRACE("line " + std::to_string(cell.Line) + ", column " + std::to_string(column));
    ++shown[{cell.Line, column}];
    // The printer's own characters have no dots to compare here, so the character itself is
    // compared.
    if (cell.LeftToPrinter) {
      EXPECT_EQ(cell.Character, meant);
      continue;
    }
    // The definition is drawn alone at the origin, then its dots are moved to the cell's place to
    // give the dots wanted there.
    TESymbol symbol(0);
    ReadSymbolData(definition(meant), symbol);
    std::vector<TPrintedDot> want;
    for (TPrintedDot dot : PrintedCharacters({symbol}).Dots) {
      dot.X += cell.X;
      dot.Y += cell.Line * TPrintedLine::LinePitch;
      want.push_back(dot);
    }
    std::vector<TPrintedDot> got;
    std::copy_if(printed.Dots.begin(), printed.Dots.end(), std::back_inserter(got), [&](auto& dot) {
      return dot.X >= cell.X && dot.X < cell.X + Esc9Pin.CellWidth &&
             dot.Y / TPrintedLine::LinePitch == cell.Line;
    });
    // The vectors are compared in order, so an extra dot, a missing one or another sequence fails.
    EXPECT_EQ(got, want) << static_cast<unsigned>(meant);
  }
  for (std::size_t l = 0; l < lines.size(); ++l) {
    for (std::size_t column = 0; column < lines[l].size(); ++column) {
      if (lines[l][column] == U' ') continue;
      // Reading a missing key makes an entry of 0, so a character that was never printed fails
      // here just like one printed twice. The additional parentheses keep the commas inside the
      // braces from splitting the macro's arguments.
      EXPECT_EQ((shown[{static_cast<int>(l), static_cast<int>(column)}]), 1)
          << "line " << l << ", column " << column;
    }
  }
}

std::string Utf8(std::u32string_view text) {
  std::string bytes;
  for (const char32_t c : text) bytes += CodePointUtf8(c);
  return bytes;
}

// A font of codes 128..241: CP866's characters at 242..255 print as
// themselves, never as the PC437 glyphs there.
TEST_F(TextToDotfont, CharactersBeyondTheFontNeverPrintTheRomsGlyphsOfOthers) {
  // The two tables agree on some of these, such as ° and √, and differ on others: 0xF2 is Є in
  // CP866 but ≥ in PC437. The first kind may be left to the printer, the second has to be
  // downloaded.
  const std::u32string beyond = U"Є є Ї ї Ў ў ° ∙ · √ № ¤ ■";
  const TProgramRun run = Filter(Utf8(beyond) + "\n");
  EXPECT_EQ(run.Status, 0) << run.Err;
  ExpectPrintedAsMeant(run.Out, {beyond});
}

// Lines of 80 characters that neither the font nor the printer has, each
// line others: each prints whole, one after another.
TEST_F(TextToDotfont, LinesOfEightyCharactersFromTheGlyphsPrintWhole) {
  const TCodeAllocation fontAndRom(ParseDownloadFont(Font, "font"), &Pc437(), {});
  std::u32string others;
  const TGlyphBank bank = TestBank();
  for (const auto& [c, definition] : bank.Glyphs()) {
    if (!fontAndRom.Has(c) && TypographyStandIn(c).empty()) others.push_back(c);
  }
  ASSERT_GE(others.size(), 120u);
  std::vector<std::u32string> lines;
  std::string text;
  for (std::size_t i = 0; i < 4; ++i) {
    std::u32string line;
    for (std::size_t k = 0; k < 80; ++k) line.push_back(others[(i * 41 + k) % others.size()]);
    lines.push_back(line);
    text += Utf8(line) + "\n";
  }
  const TProgramRun run = Filter(text);
  EXPECT_EQ(run.Status, 0) << run.Err;
  ExpectPrintedAsMeant(run.Out, lines);
}

// These are faults of the queue or its options, which no text could get round. The job has to end
// with status 1 and one exact message, and nothing may be printed.
TEST_F(TextToDotfont, StopsTheJobOnlyWhenTheQueueCannotPrint) {
  struct Case {
    const char* Name;
    // Spoils the PPD just before the run; null where the option alone causes the error.
    std::function<void()> Before;
    std::string Options;
    std::string Error;
  };
  // The font cut short has nine bytes. Bytes are counted from 0, so the last is byte 8, and its
  // first code 0x41 is the 65 that the message names.
  const std::vector<Case> cases = {
      {"an unknown charset", nullptr, "dotfont-charset=NOSUCH-8",
       "ERROR: Система не знает кодировки «NOSUCH-8»\n"},
      {"a PPD without the font",
       [this] {
         const std::string ppd = TextQueuePpd(Font, Glyphs);
         WriteFileBytes(Ppd, ppd.substr(0, ppd.find("*%")));
       },
       "", "ERROR: В PPD " + Ppd + " нет шрифта: очередь создана не программой dotfont\n"},
      {"glyphs that are no glyphs",
       [this] {
         std::string ppd = TextQueuePpd(Font, Glyphs);
         // Two more hex digits right after the opening quote: the value still decodes to whole
         // bytes, but they no longer form a glyph bank.
         ppd.insert(ppd.find("\"", ppd.find("*" + std::string(GlyphsKeyword))) + 1, "FF");
         WriteFileBytes(Ppd, ppd);
       },
       "", "ERROR: Набор глифов в PPD " + Ppd + " испорчен\n"},
      {"an unknown table of the printer's own", nullptr, "dotfont-rom=pc850",
       "ERROR: Неизвестная таблица принтера dotfont-rom=pc850: можно pc437, pc866 или none\n"},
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
    // The case before may have cut the PPD or removed it, so each one starts from a whole file.
    WriteFileBytes(Ppd, TextQueuePpd(Font, Glyphs));
    if (c.Before) c.Before();
    const TProgramRun run = Filter("ab\n", c.Options);
    EXPECT_EQ(run.Status, 1);
    // Not even the font may go out, since the error has to be found before the first byte is
    // printed.
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, c.Error);
  }
  // A CUPS filter is called with job, user, title, copies and options; one argument is too few.
  const TProgramRun usage = RunCaptured({TEXTTODOTFONT, "42"});
  EXPECT_EQ(usage.Status, 1);
  EXPECT_TRUE(usage.Err.starts_with("ERROR: ")) << usage.Err;
}

// Bytes are stored in the PPD as hex text. The font here is not a real one but 512 bytes with
// every byte value twice, so that no value can be damaged on the way unnoticed.
TEST(QueuePpd, CarriesTheFontAndPassesCupsTestppd) {
  std::string font;
  for (int b = 0; b < 256; ++b) font.push_back(static_cast<char>(b));
  font = font + font;
  const std::string glyphs = TestBank().Bytes();
  const std::string ppd = TextQueuePpd(font, glyphs);
  for (const auto& [name, bytes] :
       {std::pair{FontKeyword, font}, std::pair{GlyphsKeyword, glyphs}}) {
    const std::string keyword = "*" + std::string(name) + ": \"";
    const auto start = ppd.find(keyword);
    ASSERT_NE(start, std::string::npos);
    // Hex text holds no quote, so the next quote is the end of the value.
    const auto end = ppd.find('"', start + keyword.size());
    EXPECT_EQ(BytesFromPpdValue(ppd.substr(start + keyword.size(), end - start - keyword.size())),
              bytes);
  }
  EXPECT_EQ(TGlyphBank::FromBytes(glyphs), TestBank());
  // Nothing at all, an odd number of digits and a character that is no hex digit are each refused,
  // not decoded in part.
  for (const char* bad : {"", "1", "1G", "0x12", "12 3"}) {
    EXPECT_EQ(BytesFromPpdValue(bad), std::nullopt) << bad;
  }
  // Small letters, line breaks and blanks around the pairs are accepted, as a long value runs over
  // several lines.
  EXPECT_EQ(BytesFromPpdValue(" 1b\n26 "), std::string("\x1B&"));
  // Not a bank: empty, of another layout, cut short, out of order.
  for (const std::string& bad : {std::string(), std::string("\x02"), glyphs.substr(0, 20),
                                 glyphs.substr(0, 16) + glyphs.substr(1, 15)}) {
    // The size is enough to tell the bad values apart: 0, 1, 20 and 31 bytes.
    EXPECT_EQ(TGlyphBank::FromBytes(bad), std::nullopt) << bad.size();
  }
  std::istringstream lines(ppd);
  // The PPD format allows at most 255 characters a line.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 255u) << line;

  if (!HaveProgram("cupstestppd")) return Missing("cupstestppd");
  const TTempDir dir;
  WriteFileBytes(dir / "text.ppd", ppd);
  // -W filters: the filters are CUPS's own and ours, not all installed here.
  const TProgramRun run = RunCaptured({"cupstestppd", "-W", "filters", dir / "text.ppd"});
  EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
}

// A line is 12 points, as an inch has 72 points and six lines.
TEST(QueuePpd, PageLinesAreSixAnInchToTheNearestLine) {
  struct Case {
    double Points;
    int Lines;
    bool Fits;  // the form of those lines is the paper's, within a quarter line
  };
  // A4 gives 842 / 12 = 70.17, so 70 lines, whose form of 840 points is 2 points off and fits. A5
  // gives 49.58, so 50 lines, and 600 points against 595 is more than the 3 points of a quarter
  // line. Zero points fit zero lines, but a negative length fits nothing.
  const std::vector<Case> cases = {
      {792, 66, true},        // Letter
      {842, 70, true},        // A4, 70.17 lines
      {1008, 84, true},       // Legal
      {595, 50, false},       // A5, 49.58 lines
      {439.2, 37, false},     // 6.1 inches, 36.6 lines
      {434.16, 36, true},     // 6.03 inches
      {12, 1, true},          // one line
      {11.9, 1, true},        // a line, all but a bit
      {5.9, 0, false},        // less than half of one
      {0, 0, true},           // none
      {-12, 0, false},        // none either
      {1e300, 83333, false},  // far beyond any form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Points);
    EXPECT_EQ(PageLines(c.Points), c.Lines);
    EXPECT_EQ(FormFitsPaper(PageLines(c.Points), c.Points), c.Fits);
  }
  // A length that is not a number must give no lines, as rounding it to an int would be undefined.
  EXPECT_EQ(PageLines(std::nan("")), 0);
}

}  // namespace
