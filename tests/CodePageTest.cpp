#include <gtest/gtest.h>

#include "CodePage.h"
#include "TextEncoder.h"

namespace {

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
  for (const Case& c : cases) {
    EXPECT_EQ(Cp866().Utf8(c.Code), c.Character) << c.Code;
    // And back: every code of CP866 is the code of its character.
    EXPECT_EQ(Cp866().Code(Cp866().Character(c.Code)), c.Code) << c.Code;
  }
}

TEST(Cp866, ACodeAndItsCharacterGoBothWaysAndNothingElseHasACode) {
  for (int code = 0; code <= 255; ++code) {
    EXPECT_EQ(Cp866().Code(Cp866().Character(code)), code) << code;
  }
  for (const char32_t lacking : {U'€', U'ä', U'ґ', U'\uFFFD', U'😀'}) {
    EXPECT_EQ(Cp866().Code(lacking), -1) << static_cast<unsigned>(lacking);
  }
  EXPECT_EQ(Cp866().Character(-1), U'\uFFFD');
  EXPECT_EQ(Cp866().Character(256), U'\uFFFD');
  EXPECT_EQ(Cp866().Name(), "CP866");
  for (const char* name : {"CP866", "cp866", "866", "IBM866", "csIBM866"}) {
    EXPECT_TRUE(Cp866().IsCalled(name)) << name;
  }
  EXPECT_FALSE(Cp866().IsCalled("CP437"));
}

// A second page is one more table: its codes and characters come from it alone.
TEST(CodePage, AnotherTableIsAnotherPage) {
  std::array<char32_t, 256> characters;
  characters.fill(U'\uFFFD');
  for (char32_t code = 0; code < 128; ++code) characters[code] = code;
  characters[0xA4] = U'€';
  characters[0xA5] = U'€';  // twice: the lower code is the character's
  const TCodePage page("TEST-1", characters, {"T1"});
  EXPECT_EQ(page.Code(U'€'), 0xA4);
  EXPECT_EQ(page.Code(U'А'), -1);
  EXPECT_EQ(page.Character(0x80), U'\uFFFD');
  EXPECT_TRUE(page.IsCalled("t1"));
  EXPECT_EQ(EncodeText(page, "A€—"), "A\xA4-");
  try {
    EncodeText(page, "Ж");
    ADD_FAILURE() << "not refused";
  } catch (const ECodePageError& e) {
    EXPECT_STREQ(e.what(), "В кодировке TEST-1 нет символа «Ж» (U+0416)");
  }
}

TEST(Cp866, TextIsEncodedOrEveryCharacterThePageLacksIsNamedAtOnce) {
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
      // Typography gets its stand-ins, also where CP866 has a code (255) for it.
      {"— – ‒ « » „ “ ” ‘ ’ ‚ …", "- - - \" \" \" \" \" ' ' ' ...", ""},
      {"a\u00A0b\u2009c\u202Fd\u2007e", "a b c d e", ""},
      {"Ж€ä€", "", "В кодировке CP866 нет символов «€» (U+20AC), «ä» (U+00E4)"},
      {"ä", "", "В кодировке CP866 нет символа «ä» (U+00E4)"},
      {"ab😀", "", "В кодировке CP866 нет символа «😀» (U+1F600)"},
      {"A\xFF", "", "Текст не в кодировке UTF-8: байт 0xFF"},
      {"A\xD0", "", "Текст не в кодировке UTF-8: байт 0xD0"},  // cut short
      {"€\xFF\xFE€", "",
       "В кодировке CP866 нет символа «€» (U+20AC); Текст не в кодировке UTF-8: байт 0xFF, байт "
       "0xFE"},
  };
  for (const Case& c : cases) {
    try {
      EXPECT_EQ(EncodeText(Cp866(), c.Text), c.Codes) << c.Text;
      EXPECT_EQ(c.Message, "") << c.Text << ": not refused";
    } catch (const ECodePageError& e) {
      EXPECT_EQ(e.what(), c.Message) << c.Text;
    }
  }
}

TEST(TypographyStandIn, OrdinaryTypographyOnly) {
  EXPECT_EQ(TypographyStandIn(0x2014), "-");
  EXPECT_EQ(TypographyStandIn(0x00AB), "\"");
  EXPECT_EQ(TypographyStandIn(0x2026), "...");
  EXPECT_EQ(TypographyStandIn(0x00A0), " ");
  for (const char32_t kept : {U'№', U'Ё', U'ё', U'€', U'A'}) EXPECT_EQ(TypographyStandIn(kept), "");
}

using TMissing = TCodePageEncoder::TMissing;

TEST(CodePageEncoder, TextOfAnyCharsetArrivesInPiecesAndWhatIsMissingPrintsAsQuestionMarks) {
  struct Case {
    const char* Charset;
    std::vector<std::string> Pieces;
    std::string Codes;
    std::vector<TMissing> Missing;
  };
  const std::vector<Case> cases = {
      // "Жук" with a letter cut between pieces, and a byte order mark first.
      {"UTF-8", {"\xEF\xBB", "\xBF\xD0", "\x96\xD1\x83", "\xD0\xBA"}, "\x86\xE3\xAA", {}},
      {"UTF-8",
       {"€a€\xFF", "b\xC3", "\xA4\xFF\xEF\xBB\xBF", "\xE2\x82"},
       "?a??b?????",
       {{0x20AC, false, 0},
        {0xFF, true, 3},
        {0xE4, false, 5},
        {0xFEFF, false, 7},
        {0xE2, true, 8},
        {0x82, true, 9}}},
      {"WINDOWS-1251", {"\xCF\xF0\xE8", "\x98\x96"}, "\x8F\xE0\xA8?-", {{0x98, true, 3}}},
      {"UTF-16LE", {"\x16\x04\x43", "\x04\xAC\x20"}, "\x86\xE3?", {{0x20AC, false, 2}}},
      {"cp866", {"\x8F\xE0\r\n", "\xFF\x7F"}, "\x8F\xE0\r\n\xFF\x7F", {}},
      {"IBM866", {"\x86"}, "\x86", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Charset);
    TCodePageEncoder encoder(Cp866(), c.Charset);
    std::string codes;
    for (const std::string& piece : c.Pieces) encoder.Encode(piece, codes);
    encoder.Finish(codes);
    EXPECT_EQ(codes, c.Codes);
    EXPECT_EQ(encoder.Missing(), c.Missing);
  }
  EXPECT_THROW(TCodePageEncoder(Cp866(), "NOSUCH-8"), ECodePageError);
  EXPECT_EQ(MissingName({0x20AC, false, 0}), "«€» (U+20AC)");
  EXPECT_EQ(MissingName({0xFF, true, 0}), "байт 0xFF");
}

TEST(Cp866, ACodeIsFoundByItsCharacterOrName) {
  const std::pair<const char*, int> cases[] = {
      {"а", 160},      {"A", 65},      {"Ё", 240},
      {"⌂", 127},      {"пробел", 32}, {"неразрывный пробел", 255},
      {"\u00A0", 255}, {"ab", -1},     {"", -1},
      {"\u20AC", -1},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(Cp866().CodeOfText(text), code) << text;
}

}  // namespace
