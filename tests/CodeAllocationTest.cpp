#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodeAllocation.h"
#include "FontReader.h"
#include "QueueGlyphs.h"

// Which code prints each character of a line: the queue's font, the
// printer's ROM, or a glyph of the bank downloaded before the line.

namespace {

TDownloadFont FontOf(int first, int last, const std::vector<std::pair<int, int>>& left = {},
                     const HeaderOptions& options = {}) {
  return ParseDownloadFont(FontBytes(first, last, left, options), "font");
}

const TDownloadFont Russian = FontOf(128, 241, {{176, 223}});

TGlyphBank Bank() {
  TGlyphBank bank = TestBank();
  bank.Add(U'€', GlyphOf(U'€'));
  return bank;
}

std::string Codes(std::initializer_list<int> codes) {
  std::string bytes;
  for (const int code : codes) bytes.push_back(static_cast<char>(code));
  return bytes;
}

TEST(CodeAllocation, EachLineTakesItsCharactersFromTheFirstSourceThatHasThem) {
  HeaderOptions noEsc6;
  noEsc6.EnableUpperControlCodes = false;
  struct TLine {
    std::u32string Text;
    std::string Printed;  // the downloads before the line, then its codes
  };
  struct Case {
    const char* Name;
    TDownloadFont Font;
    const TCodePage* Rom;
    std::vector<TLine> Lines;
  };
  const TCodePage* pc437 = &Pc437();
  const TCodePage* pc866 = &Cp866();
  const std::vector<Case> cases = {
      {"ASCII and the ROM's box drawing from the ROM, Russian from the font, the rest from the "
       "bank",
       Russian,
       pc437,
       {{U"Aб░€", Block(177, U"€") + Codes({'A', 161, 176, 177})},
        // The glyph stays: the next line uses it as it is.
        {U"€ ╬ €", Codes({177, ' ', 206, ' ', 177})},
        // № and Є, which CP866 has where the font defines nothing, never print
        // the ROM's own ⁿ and ≥ there.
        {U"№Є", Block(178, U"№Є") + Codes({178, 179})},
        {U"ⁿ≥", Codes({252, 242})}}},
      {"the least recently used codes are defined anew",
       FontOf(128, 250),
       nullptr,
       {{U"αβγ", Block(251, U"αβγ") + Codes({251, 252, 253})},
        {U"δε", Block(254, U"δε") + Codes({254, 255})},
        {U"αζ", Block(252, U"ζ") + Codes({251, 252})},
        {U"γβ", Block(254, U"β") + Codes({253, 254})}}},
      {"a line that needs more codes than are free prints in two passes",
       FontOf(128, 250),
       nullptr,
       {{U"αβγ", Block(251, U"αβγ") + Codes({251, 252, 253})},
        {U"x δεζηθα y",
         // α and the first free glyphs with the ASCII, then the rest over them.
         Block(252, U"δεζη") + Codes({'x', ' ', 252, 253, 254, 255, ' ', 251, ' ', 'y'}) + "\r" +
             Block(251, U"θ") + "      " + Codes({251})}}},
      {"without ESC 6 no code 128..159 prints: the capitals come from the bank",
       FontOf(128, 241, {}, noEsc6),
       nullptr,
       {{U"Аа", Block(242, U"А") + Codes({242, 160})}}},
      {"pc866: Russian beyond the font from the ROM, the rest from the bank",
       FontOf(128, 175),
       pc866,
       {{U"Ар№€", Block(176, U"€") + Codes({128, 224, 252, 176})},
        // ░ was the ROM's; the bank brings it back.
        {U"░", Block(177, U"░") + Codes({177})}}},
      {"none: nothing of the ROM above 127",
       Russian,
       nullptr,
       {{U"░ⁿ", Block(176, U"░ⁿ") + Codes({176, 177})}}},
      {"what no source has prints as ?", Russian, pc437, {{U"a😀ぁ", "a??"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TCodeAllocation allocation(c.Font, c.Rom, Bank());
    for (const TLine& line : c.Lines) {
      std::string out;
      allocation.Pass(line.Text, out);
      EXPECT_EQ(out, line.Printed);
    }
  }
}

// A printer code as the layout passes it among a line's characters.
std::u32string Raw(std::string_view bytes) {
  std::u32string raw;
  for (const char byte : bytes) raw.push_back(RawByte + static_cast<unsigned char>(byte));
  return raw;
}

TEST(CodeAllocation, ALaterPassOverALinePlacesItsCharactersAsTheFirstDid) {
  // Five free codes, 251..255: a line of six glyphs or more takes passes.
  struct Case {
    const char* Name;
    std::u32string Line;
    std::string Printed;
  };
  const std::string graphics = "\x1BK" + Codes({3, 0, 1, 2, 3});  // 3 columns at 60 an inch
  const std::string reset = TTextAttributes{}.Codes();
  const std::string first = Block(251, U"αβγδε");
  const std::string second = "\r" + Block(251, U"ζ");
  const std::vector<Case> cases = {
      {"graphics become a move of their width, in 1/120 inch", Raw(graphics) + U"αβγδεζ",
       first + graphics + Codes({251, 252, 253, 254, 255}) + second + "\x1B\\" + Codes({6, 0}) +
           "     " + Codes({251})},
      {"the paper is fed once, the line spacing set once",
       U"αβγ" +
           Raw("\x1BJ\x10\x1B"
               "3\x18") +
           U"δεζ",
       first + Codes({251, 252, 253}) +
           "\x1BJ\x10\x1B"
           "3\x18" +
           Codes({254, 255}) + second + "     " + Codes({251})},
      {"a code's last byte is no space to cut",
       U"αβγδεζ" + Raw("\x1B"
                       "3 "),
       first + Codes({251, 252, 253, 254, 255}) +
           " \x1B"
           "3 " +
           second + "     " + Codes({251})},
      {"bold in the line: the later pass starts as the line did",
       U"α" +
           Raw("\x1B"
               "E") +
           U"βγδεζ",
       first + Codes({251}) +
           "\x1B"
           "E" +
           Codes({252, 253, 254, 255}) + "\r" + reset + Block(251, U"ζ") +
           " \x1B"
           "E    " +
           Codes({251})},
      {"pitch, width and positions again",
       Raw("\x1BM") + U"α" + Raw("\x1BW1") + U"β" + Raw("\x1B$" + Codes({10, 0})) + U"γ" +
           Raw("\x1B\\" + Codes({0xF4, 0xFF})) + U"δεζ",
       first + "\x1BM" + Codes({251}) + "\x1BW1" + Codes({252}) + "\x1B$" + Codes({10, 0}) +
           Codes({253}) + "\x1B\\" + Codes({0xF4, 0xFF}) + Codes({254, 255}) + "\r" + reset +
           Block(251, U"ζ") + "\x1BM \x1BW1 \x1B$" + Codes({10, 0}) + " \x1B\\" +
           Codes({0xF4, 0xFF}) + "  " + Codes({251})},
      {"as many passes as it takes", U"αβγδεζηθικλμ",
       first + Codes({251, 252, 253, 254, 255}) + "\r" + Block(251, U"ζηθικ") + "     " +
           Codes({251, 252, 253, 254, 255}) + "\r" + Block(251, U"λμ") + std::string(10, ' ') +
           Codes({251, 252})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TCodeAllocation allocation(FontOf(128, 250), nullptr, Bank());
    std::string out;
    allocation.Pass(c.Line, out);
    EXPECT_EQ(out, c.Printed);
  }
  // Codes sent between passes count too: after a reset, a line that changes
  // nothing needs nothing brought back.
  TCodeAllocation allocation(FontOf(128, 250), nullptr, Bank());
  std::string out;
  allocation.Pass(Raw("\x1B"
                      "E"),
                  out);
  allocation.Raw(TextAttributesReset(), out);
  out.clear();
  allocation.Pass(U"αβγδεζ", out);
  EXPECT_EQ(out, first + Codes({251, 252, 253, 254, 255}) + second + "     " + Codes({251}));
}

TEST(CodeAllocation, TellsWhichCharactersASourceHas) {
  const TCodeAllocation russian(Russian, &Pc437(), Bank());
  for (const char32_t c : std::u32string(U" A~бЯ░ⁿ€№α")) EXPECT_TRUE(russian.Has(c)) << int(c);
  for (const char32_t c : std::u32string(U"\t\x7F\u0085ä😀")) {
    EXPECT_EQ(russian.Has(c), c == U'ä') << int(c);
  }
  // A font that defines every code leaves none for the bank.
  const TCodeAllocation full(FontOf(128, 255), &Pc437(), Bank());
  EXPECT_TRUE(full.Has(U'б'));
  EXPECT_FALSE(full.Has(U'€'));
  EXPECT_FALSE(full.Has(U'ⁿ'));
}

TEST(CodeAllocation, ALineWithoutEndIsCodedInParts) {
  TCodeAllocation allocation(Russian, &Pc437(), Bank());
  std::string out;
  const std::u32string piece(1 << 16, U'a');
  for (int i = 0; i < 32; ++i) allocation.Put(piece, out);
  // Some of it is coded already, not all of it held for the line's end.
  EXPECT_GT(out.size(), 0u);
  allocation.Finish(out);
  EXPECT_EQ(out, std::string(32 << 16, 'a'));
}

TEST(CodeAllocation, TextAsTheLayoutEndsItsLinesIsCodedPassByPass) {
  TCodeAllocation allocation(Russian, &Pc437(), Bank());
  std::string out;
  allocation.Put(U"€a\r\nb", out);
  allocation.Put(U"€\r€\r\n\f€", out);
  allocation.Finish(out);
  EXPECT_EQ(out, Block(176, U"€") + Codes({176, 'a'}) + "\r\nb" + Codes({176}) + "\r" +
                     Codes({176}) + "\r\n\f" + Codes({176}));
}

}  // namespace
