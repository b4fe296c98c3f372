#include <gtest/gtest.h>

#include "Cp866.h"

namespace {

// The letters lie in two runs, 128 to 175 and 224 to 239, with box drawing between them: "п" is
// 175 but the next letter, "р", is 224.
TEST(Cp866, EveryRegionDecodesAsTheCodeChartShowsIt) {
  struct Case {
    int Code;
    const char* Character;
  };
  // Written out from the CP866 chart, not from a converter.
  const Case cases[] = {
      // ASCII
      {32, " "},
      {48, "0"},
      {65, "A"},
      {122, "z"},
      {126, "~"},
      {127, "\x7F"},
      // letters
      {128, "А"},
      {133, "Е"},
      {143, "П"},
      {159, "Я"},
      {160, "а"},
      {175, "п"},
      {224, "р"},
      {233, "щ"},
      {239, "я"},
      // shades and box drawing
      {176, "░"},
      {177, "▒"},
      {178, "▓"},
      {179, "│"},
      {180, "┤"},
      {181, "╡"},
      {185, "╣"},
      {186, "║"},
      {187, "╗"},
      {188, "╝"},
      {191, "┐"},
      {192, "└"},
      {193, "┴"},
      {194, "┬"},
      {195, "├"},
      {196, "─"},
      {197, "┼"},
      {200, "╚"},
      {201, "╔"},
      {205, "═"},
      {206, "╬"},
      {207, "╧"},
      {208, "╨"},
      {215, "╫"},
      {216, "╪"},
      {217, "┘"},
      {218, "┌"},
      {219, "█"},
      {220, "▄"},
      {221, "▌"},
      {222, "▐"},
      {223, "▀"},
      // the tail
      {240, "Ё"},
      {241, "ё"},
      {242, "Є"},
      {243, "є"},
      {244, "Ї"},
      {245, "ї"},
      {246, "Ў"},
      {247, "ў"},
      {248, "°"},
      {249, "∙"},
      {250, "·"},
      {251, "√"},
      {252, "№"},
      {253, "¤"},
      {254, "■"},
      {255, "\u00A0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp866Character(c.Code), c.Character) << c.Code;
}

TEST(Cp866, TextIsEncodedOrTheFirstCharacterCp866LacksIsNamed) {
  struct Case {
    const char* Text;
    std::string Codes;    // empty: refused
    std::string Message;  // why it is refused
  };
  const Case cases[] = {
      {"", "", ""},
      {"Az 09 ~", "Az 09 ~", ""},
      {"АЯая рЁё", "\x80\x9F\xA0\xEF\x20\xE0\xF0\xF1", ""},
      {"░╬■№", "\xB0\xCE\xFE\xFC", ""},
      {"Ж€ä", "", "В кодировке CP866 нет символа «€» (U+20AC)"},
      {"ä", "", "В кодировке CP866 нет символа «ä» (U+00E4)"},
      {"ab😀", "", "В кодировке CP866 нет символа «😀» (U+1F600)"},
      {"A\xFF", "", "Текст не в кодировке UTF-8: байт 0xFF"},
      {"A\xD0", "", "Текст не в кодировке UTF-8: байт 0xD0"},  // cut short
  };
  for (const Case& c : cases) {
    try {
      EXPECT_EQ(Cp866Encode(c.Text), c.Codes) << c.Text;
      EXPECT_EQ(c.Message, "") << c.Text << ": not refused";
    } catch (const ECp866Error& e) {
      EXPECT_EQ(e.what(), c.Message) << c.Text;
    }
  }
}

TEST(Cp866, ACodeIsFoundByItsCharacterOrName) {
  // Lookup is not the plain reverse of the chart test: 127 is found by "⌂", though it decodes to
  // the control character. -1 answers empty text, more than one character that is no name, and
  // characters without a code.
  const std::pair<const char*, int> cases[] = {
      {"а", 160},      {"A", 65},      {"Ё", 240},
      {"⌂", 127},      {"пробел", 32}, {"неразрывный пробел", 255},
      {"\u00A0", 255}, {"ab", -1},     {"", -1},
      {"\u20AC", -1},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(Cp866Code(text), code) << text;
}

}  // namespace
