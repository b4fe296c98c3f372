/*
 * Checks the tables that map 256 codes to Unicode characters and back, and the decoder that turns
 * text of a named charset into characters a printer can print. The decoder takes bytes in pieces
 * through Decode, and Finish must follow the last piece; the list of what was missing is then read
 * and put into words. InCp866 ties the two halves together: it serves as the decoder's test of
 * what can be printed, so most expected results depend on which characters CP866 has.
 */
#include <gtest/gtest.h>

#include "CodePage.h"
#include "TextDecoder.h"

namespace {

// Pins characters to codes by hand. A round trip alone would still pass if two entries of the
// table were swapped, so these literal pairs are what catches a misplaced character.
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

// The full round trip also proves that no two codes share a character: if they did, Code could
// return only one of them and the other would fail.
TEST(Cp866, ACodeAndItsCharacterGoBothWaysAndNothingElseHasACode) {
  for (int code = 0; code <= 255; ++code) {
    EXPECT_EQ(Cp866().Code(Cp866().Character(code)), code) << code;
  }
  // -1 is the answer for a character the page lacks. U+FFFD is among them, so the value Character
  // gives for a bad code never leads back to a code.
  for (const char32_t lacking : {U'€', U'ä', U'ґ', U'\uFFFD', U'😀'}) {
    EXPECT_EQ(Cp866().Code(lacking), -1) << static_cast<unsigned>(lacking);
  }
  // Codes just outside 0..255 give U+FFFD instead of reading past either end of the table.
  EXPECT_EQ(Cp866().Character(-1), U'\uFFFD');
  EXPECT_EQ(Cp866().Character(256), U'\uFFFD');
  EXPECT_EQ(Cp866().Name(), "CP866");
  // Names match whatever their case, and the aliases count as well as the page's own name.
  for (const char* name : {"CP866", "cp866", "866", "IBM866", "csIBM866"}) {
    EXPECT_TRUE(Cp866().IsCalled(name)) << name;
  }
  EXPECT_FALSE(Cp866().IsCalled("CP437"));
}

// A second page is one more table: its codes and characters come from it alone.
TEST(CodePage, AnotherTableIsAnotherPage) {
  std::array<char32_t, 256> characters;
  // U+FFFD marks a code without a character. The fill has to come first, since the lines below
  // overwrite only the codes that have one; 0x80 is left as filled.
  characters.fill(U'\uFFFD');
  for (char32_t code = 0; code < 128; ++code) characters[code] = code;
  characters[0xA4] = U'€';
  characters[0xA5] = U'€';  // twice: the lower code is the character's
  const TCodePage page("TEST-1", characters, {"T1"});
  EXPECT_EQ(page.Code(U'€'), 0xA4);
  EXPECT_EQ(page.Code(U'А'), -1);
  EXPECT_EQ(page.Character(0x80), U'\uFFFD');
  EXPECT_TRUE(page.IsCalled("t1"));
}

// PC437, the table a printer's ROM holds: accented Latin, box drawing, Greek.
TEST(CodePage, Pc437IsThePrintersGraphicsTable) {
  const std::pair<int, char32_t> cases[] = {
      {65, U'A'},  {128, U'Ç'}, {158, U'₧'}, {174, U'«'}, {176, U'░'},      {206, U'╬'},
      {224, U'α'}, {225, U'ß'}, {242, U'≥'}, {252, U'ⁿ'}, {255, U'\u00A0'},
  };
  for (const auto& [code, character] : cases) {
    EXPECT_EQ(Pc437().Character(code), character) << code;
    EXPECT_EQ(Pc437().Code(character), code) << code;
  }
  // The 48 codes 176..223 hold the same shades and box drawing in both pages, so 206 is ╬ in
  // either; the letters around them differ.
  for (int code = 176; code <= 223; ++code) {
    EXPECT_EQ(Pc437().Character(code), Cp866().Character(code)) << "box drawing alike: " << code;
  }
  EXPECT_TRUE(Pc437().IsCalled("IBM437"));
}

// A printer with CP866's characters and nothing else.
bool InCp866(char32_t c) { return Cp866().Code(c) >= 0; }

// Decodes a whole text in one call. Finish is what turns a character cut short at the end into
// question marks, so the missing list is read only after it.
std::u32string Decoded(const std::string& text, const TTextDecoder::TPrintable& printable,
                       std::vector<TTextDecoder::TMissing>* missing = nullptr) {
  TTextDecoder decoder("UTF-8", printable);
  std::u32string characters;
  decoder.Decode(text, characters);
  decoder.Finish(characters);
  if (missing != nullptr) *missing = decoder.Missing();
  return characters;
}

TEST(TextDecoder, WhatThePrinterLacksIsItsStandInOrAQuestionMarkAndIsNamedAtOnce) {
  struct Case {
    const char* Text;
    std::u32string Characters;
    std::string Message;  // of what printed as '?'
  };
  const Case cases[] = {
      {"", U"", ""},
      {"Az 09 ~", U"Az 09 ~", ""},
      {"АЯая рЁё", U"АЯая рЁё", ""},
      {"░╬■№", U"░╬■№", ""},
      // Typography gets its stand-ins, also where CP866 has a code (255) for it.
      {"— – ‒ « » „ “ ” ‘ ’ ‚ …", U"- - - \" \" \" \" \" ' ' ' ...", ""},
      {"a\u00A0b\u2009c\u202Fd\u2007e", U"a b c d e", ""},
      // So do signs that few fonts have.
      {"20 ℃, 68 ℉; 5 ₼ 3 ₾", U"20 °C, 68 °F; 5 AZN 3 GEL", ""},
      {"Ж€ä€", U"Ж???",
       "Символов «€» (U+20AC), «ä» (U+00E4) нет ни в шрифте, ни в принтере, ни в наборе глифов"},
      {"ä", U"?", "Символа «ä» (U+00E4) нет ни в шрифте, ни в принтере, ни в наборе глифов"},
      {"ab😀", U"ab?", "Символа «😀» (U+1F600) нет ни в шрифте, ни в принтере, ни в наборе глифов"},
      {"A\xFF", U"A?", "Текст не в кодировке UTF-8: байт 0xFF"},
      {"A\xD0", U"A?", "Текст не в кодировке UTF-8: байт 0xD0"},  // cut short
      {"€\xFF\xFE€", U"????",
       "Символа «€» (U+20AC) нет ни в шрифте, ни в принтере, ни в наборе глифов; Текст не в "
       "кодировке UTF-8: байт 0xFF, байт 0xFE"},
  };
  for (const Case& c : cases) {
    std::vector<TTextDecoder::TMissing> missing;
    EXPECT_EQ(Decoded(c.Text, InCp866, &missing), c.Characters) << c.Text;
    EXPECT_EQ(MissingMessage(missing), c.Message) << c.Text;
  }
  // A printer with the typography's own glyphs prints them; spaces stay spaces.
  const auto any = [](char32_t) { return true; };
  EXPECT_EQ(Decoded("— «а» … ℃ ₼", any), U"— «а» … ℃ ₼");
  // A no-break space becomes a plain space even when the printer claims to have it, unlike the
  // dash and quotes above.
  EXPECT_EQ(Decoded("a\u00A0b", any), U"a b");
  // The choice is made character by character: ℃ is printable here and stays, while ₼ is not and
  // becomes AZN, whose letters are all below 0x80.
  EXPECT_EQ(Decoded("℃₼", [](char32_t c) { return c < 0x80 || c == U'℃'; }), U"℃AZN");
  // A stand-in the printer cannot print either is no help.
  EXPECT_EQ(Decoded("—", [](char32_t c) { return c < 0x80 && c != U'-'; }), U"?");
  EXPECT_EQ(Decoded("℃", [](char32_t c) { return c < 0x80; }), U"?");
}

TEST(TypographyStandIn, OrdinaryTypographyAndRareSignsOnly) {
  const std::pair<char32_t, std::u32string_view> cases[] = {
      {0x2014, U"-"}, {0x00AB, U"\""}, {0x2026, U"..."}, {0x00A0, U" "},
      {U'℃', U"°C"},  {U'℉', U"°F"},   {U'₼', U"AZN"}, {U'₾', U"GEL"},
      {U'№', U""},    {U'Ё', U""},     {U'ё', U""},      {U'€', U""},
      {U'₽', U""},  {U'™', U""},     {U'A', U""},      {U'°', U""},
  };
  for (const auto& [character, standIn] : cases) {
    EXPECT_EQ(TypographyStandIn(character), standIn) << static_cast<std::uint32_t>(character);
  }
}

using TMissing = TTextDecoder::TMissing;

TEST(TextDecoder, TextOfAnyCharsetArrivesInPiecesAndWhatIsMissingPrintsAsQuestionMarks) {
  struct Case {
    const char* Charset;
    // Pieces may be cut anywhere, even inside a character or the byte order mark, so the decoder
    // has to carry bytes over from one call to the next.
    std::vector<std::string> Pieces;
    std::u32string Characters;
    // Each entry holds the character or byte, whether it is a byte, and the index of its first '?'
    // in the output. In the second case € stands at 0 and 2 but is listed once with 0, and the
    // byte order mark at 7 counts as missing because it is not at the start.
    std::vector<TMissing> Missing;
  };
  const std::vector<Case> cases = {
      // "Жук" with a letter cut between pieces, and a byte order mark first.
      {"UTF-8", {"\xEF\xBB", "\xBF\xD0", "\x96\xD1\x83", "\xD0\xBA"}, U"Жук", {}},
      {"UTF-8",
       {"€a€\xFF", "b\xC3", "\xA4\xFF\xEF\xBB\xBF", "\xE2\x82"},
       U"?a??b?????",
       {{0x20AC, false, 0},
        {0xFF, true, 3},
        {0xE4, false, 5},
        {0xFEFF, false, 7},
        {0xE2, true, 8},
        {0x82, true, 9}}},
      {"WINDOWS-1251", {"\xCF\xF0\xE8", "\x98\x96"}, U"При?-", {{0x98, true, 3}}},
      {"UTF-16LE", {"\x16\x04\x43", "\x04\xAC\x20"}, U"Жу?", {{0x20AC, false, 2}}},
      // CP866 is read by its table: its no-break space is a space, control codes pass.
      {"cp866", {"\x8F\xE0\r\n", "\xFF\x7F"}, U"Пр\r\n \x7F", {}},
      {"IBM866", {"\x86"}, U"Ж", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Charset);
    // A fresh decoder for each case, since it keeps unfinished bytes and the missing list between
    // calls.
    TTextDecoder decoder(c.Charset, InCp866);
    std::u32string characters;
    for (const std::string& piece : c.Pieces) decoder.Decode(piece, characters);
    // Without this the trailing E2 82 of the second case would stay held back; here each byte gets
    // its own '?', at 8 and 9.
    decoder.Finish(characters);
    EXPECT_EQ(characters, c.Characters);
    EXPECT_EQ(decoder.Missing(), c.Missing);
  }
  // An unknown charset is refused by the constructor, before any text is given.
  EXPECT_THROW(TTextDecoder("NOSUCH-8", InCp866), ETextError);
  EXPECT_EQ(MissingName({0x20AC, false, 0}), "«€» (U+20AC)");
  EXPECT_EQ(MissingName({0xFF, true, 0}), "байт 0xFF");
}

// The text may be a single character or a Russian name for a space. ⌂ finds 127, although
// Character(127) is the control character U+007F; text that is neither, such as "ab", gives -1.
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
