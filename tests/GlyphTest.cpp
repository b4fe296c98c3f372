/*
 * Checks the text form of a glyph, 11 columns by 8 rows, and the shifting of its dots. FormatGlyph
 * and ParseGlyph are compared with dot sets built by Dots from {column, row} pairs, where row 1 is
 * the bottom one, so the first line of a full picture is row 8. Parsing is tried on looser text
 * art and on texts it must refuse with a reason, and ShiftGlyph has to move all dots or give
 * nullopt.
 */
#include <gtest/gtest.h>

#include "Dots.h"
#include "Glyph.h"

namespace {

const char* const Drawn =
    "#..........\n"
    "...........\n"
    "...........\n"
    "..#........\n"
    "...........\n"
    "...........\n"
    "...........\n"
    "..........#\n";

TEST(GlyphText, TopRowFirstWithHashForASetDot) {
  EXPECT_EQ(FormatGlyph(Dots({{1, 8}, {3, 5}, {11, 1}})), Drawn);
  EXPECT_EQ(ParseGlyph(Drawn), Dots({{1, 8}, {3, 5}, {11, 1}}));
}

TEST(GlyphText, TextArtFromOtherEditorsIsTaken) {
  struct Case {
    std::string Text;
    TDots Expected;
  };
  const std::string line = "...........\n";
  std::string seven;
  // Seven blank rows under one line make a full height of eight, which puts that line in row 8.
  for (int i = 0; i < 7; ++i) seven += line;
  const Case cases[] = {
      {"#..........\r\n...........\r\n...........\r\n..#........\r\n"
       "...........\r\n...........\r\n...........\r\n..........#",
       Dots({{1, 8}, {3, 5}, {11, 1}})},
      {"\n  \n#..........  \n...........\t\n...........\n..#........\n"
       "...........\n...........\n...........\n..........#\n\n \n",
       Dots({{1, 8}, {3, 5}, {11, 1}})},
      // Every dot and blank of common text art.
      {"#Xx*@\u2588._ -\n", Dots({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}})},
      // A smaller picture sits at the bottom left.
      {"##\n#.\n", Dots({{1, 2}, {2, 2}, {1, 1}})},
      {"x\n\n  x", Dots({{1, 3}, {3, 1}})},
      {"....x......\n" + seven, Dots({{5, 8}})},
      {"\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\n", Dots({{1, 1},
                                                                                     {2, 1},
                                                                                     {3, 1},
                                                                                     {4, 1},
                                                                                     {5, 1},
                                                                                     {6, 1},
                                                                                     {7, 1},
                                                                                     {8, 1},
                                                                                     {9, 1},
                                                                                     {10, 1},
                                                                                     {11, 1}})},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseGlyph(c.Text), c.Expected) << c.Text;
}

TEST(GlyphText, AnythingElseIsRefusedSayingWhy) {
  struct Case {
    std::string Text;
    const char* Reason;
  };
  const std::string line = "...........\n";
  std::string eight;
  for (int i = 0; i < 8; ++i) eight += line;
  // The counterparts of what is accepted: a tab within a row is an unknown sign, a leading space
  // is a column and makes twelve, and the blank line between four and four rows makes nine. The
  // spaces in the last case would otherwise count as an empty text, so the length has to be
  // checked first.
  const Case cases[] = {
      {"", "текст пуст"},
      {" \r\n\n", "текст пуст"},
      {"hello", "в строке 1 рисунка непонятный знак «h»"},
      {line + "#####\xd0\x96#####\n", "в строке 2 рисунка непонятный знак «Ж»"},
      {line + "..\t..\n", "в строке 2 рисунка непонятный знак «\t»"},
      {eight + "#\n", "в рисунке больше 8 строк"},
      {line + line + line + line + "\n" + line + line + line + line, "в рисунке больше 8 строк"},
      {line + "............\n", "в строке 2 рисунка больше 11 знаков"},
      {" ...........\n", "в строке 1 рисунка больше 11 знаков"},
      // Refused before it is split into lines: this once took seconds and half a gigabyte.
      {std::string(20'000'000, '\n'), "текст слишком длинный"},
      {std::string(MaxGlyphText + 1, ' '), "текст слишком длинный"},
  };
  for (const Case& c : cases) {
    try {
      ParseGlyph(c.Text);
      // Cut to 40 bytes, since one of the texts is 20 million long.
      ADD_FAILURE() << "taken: " << c.Text.substr(0, 40);
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_TRUE(
          message.starts_with("В буфере обмена нет символа: " + std::string(c.Reason) + "."))
          << message;
      // After the reason, the message also has to list the signs that count as a dot.
      EXPECT_NE(message.find("«#», «X», «x», «*», «@» или «█» — точка"), std::string::npos);
    }
  }
}

TEST(GlyphShift, MovesEveryDotOrNothing) {
  struct Case {
    int Dx, Dy;
    std::optional<TDots> Expected;
  };
  // Column 10 has room for one step right and row 7 for one step up; column 1 has none to the
  // left. Two steps would reach column 12 or row 9, and then not even the dot that still fits is
  // moved.
  const TDots start = Dots({{1, 4}, {10, 7}});
  for (const Case& c : {Case{1, 0, Dots({{2, 4}, {11, 7}})}, Case{-1, 0, std::nullopt},
                        Case{0, 1, Dots({{1, 5}, {10, 8}})}, Case{0, -1, Dots({{1, 3}, {10, 6}})},
                        Case{2, 0, std::nullopt}, Case{0, 2, std::nullopt}}) {
    EXPECT_EQ(ShiftGlyph(start, c.Dx, c.Dy), c.Expected) << c.Dx << "," << c.Dy;
  }
  EXPECT_EQ(ShiftGlyph(TDots{}, -1, 0), TDots{}) << "an empty drawing shifts to itself";
}

}  // namespace
