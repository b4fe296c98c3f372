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

TEST(GlyphText, TextFromOtherEditorsIsTaken) {
  const std::string crlf =
      "#..........\r\n...........\r\n...........\r\n..#........\r\n"
      "...........\r\n...........\r\n...........\r\n..........#";
  const std::string blanks =
      "\n  \n#..........  \n...........\t\n...........\n..#........\n"
      "...........\n...........\n...........\n..........#\n\n \n";
  for (const std::string& text : {crlf, blanks}) {
    EXPECT_EQ(ParseGlyph(text), Dots({{1, 8}, {3, 5}, {11, 1}})) << text;
  }
}

TEST(GlyphText, AnythingElseIsRefused) {
  const std::string line = "...........\n";
  std::string seven, nine, wide, narrow, letter, indented, gap;
  for (int i = 0; i < 7; ++i) seven += line;
  nine = seven + line + line;
  wide = seven + "............\n";
  narrow = seven + "..........\n";
  letter = seven + "....x......\n";
  indented = seven + " ...........\n";
  gap = line + line + line + line + "\n" + line + line + line + line;
  for (const std::string& text :
       {std::string(), std::string("hello"), seven, nine, wide, narrow, letter, indented, gap,
        std::string(seven + "#####\xd0\x96#####\n")}) {
    EXPECT_EQ(ParseGlyph(text), std::nullopt) << text;
  }
}

TEST(GlyphShift, MovesEveryDotOrNothing) {
  struct Case {
    int Dx, Dy;
    std::optional<TDots> Expected;
  };
  const TDots start = Dots({{1, 4}, {10, 7}});
  for (const Case& c : {Case{1, 0, Dots({{2, 4}, {11, 7}})}, Case{-1, 0, std::nullopt},
                        Case{0, 1, Dots({{1, 5}, {10, 8}})}, Case{0, -1, Dots({{1, 3}, {10, 6}})},
                        Case{2, 0, std::nullopt}, Case{0, 2, std::nullopt}}) {
    EXPECT_EQ(ShiftGlyph(start, c.Dx, c.Dy), c.Expected) << c.Dx << "," << c.Dy;
  }
  EXPECT_EQ(ShiftGlyph(TDots{}, -1, 0), TDots{}) << "an empty drawing shifts to itself";
}

}  // namespace
