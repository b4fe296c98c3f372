/*
 * Holds two code page charts fixed at compile time and turns each into a TCodePage at first use.
 * The constructor prepares what the queries need: the UTF-8 text of each code, the upper-cased
 * aliases, and a two-level table from character to code. The screen and name methods build on
 * Character and Utf8, and CodeOfText searches their results. Nothing in a page changes after
 * construction, so its methods need no order of calls. iconv is used here to write UTF-8, not to
 * learn what a code means.
 */
#include "CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "Translate.h"

namespace {

constexpr char32_t NoCharacter = 0xFFFD;

std::string Upper(std::string_view text) {
  std::string upper(text);
  // toupper is undefined for negative values, which bytes above 127 would be where char is signed.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// Shades, box drawing and blocks at 176..223, where CP866 and PC437 have them alike.
constexpr char32_t BoxDrawing[48] = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580};

// CP866 as the DOS Cyrillic code chart has it: ASCII, the capitals and the
// first half of the small letters, box drawing, the rest of the small
// letters, then Ё ё Є є Ї ї Ў ў and signs.
constexpr std::array<char32_t, 256> Cp866Characters = [] {
  std::array<char32_t, 256> table{};
  for (char32_t code = 0; code < 128; ++code) table[code] = code;
  // The letters run on without a gap in Unicode, but the page breaks them after п: i = 47 puts
  // U+043F at 0xAF, and р, U+0440, goes on at 0xE0.
  for (char32_t i = 0; i < 48; ++i) table[0x80 + i] = 0x0410 + i;  // А..Я, а..п
  for (char32_t i = 0; i < 16; ++i) table[0xE0 + i] = 0x0440 + i;  // р..я
  for (int i = 0; i < 48; ++i) table[0xB0 + i] = BoxDrawing[i];
  constexpr char32_t tail[16] = {0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
                                 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};
  for (int i = 0; i < 16; ++i) table[0xF0 + i] = tail[i];
  return table;
}();

// PC437 as the IBM PC's code chart has it: ASCII, accented Latin letters and
// signs, box drawing, then Greek letters and mathematical signs.
constexpr std::array<char32_t, 256> Pc437Characters = [] {
  std::array<char32_t, 256> table{};
  for (char32_t code = 0; code < 128; ++code) table[code] = code;
  constexpr char32_t latin[48] = {0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
                                  0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
                                  0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
                                  0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
                                  0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
                                  0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB};
  for (int i = 0; i < 48; ++i) table[0x80 + i] = latin[i];
  for (int i = 0; i < 48; ++i) table[0xB0 + i] = BoxDrawing[i];
  constexpr char32_t greekAndMath[32] = {
      0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9,
      0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321,
      0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
  for (int i = 0; i < 32; ++i) table[0xE0 + i] = greekAndMath[i];
  return table;
}();

}  // namespace

TCodePage::TCodePage(std::string_view name, const std::array<char32_t, 256>& characters,
                     std::initializer_list<std::string_view> aliases)
    : PageName(name), Characters(characters) {
  // The page's own name is an alias too, so IsCalled has one list to search, already in upper
  // case.
  Aliases.push_back(Upper(name));
  for (std::string_view alias : aliases) Aliases.push_back(Upper(alias));
  for (int code = 255; code >= 0; --code) {
    const char32_t c = Characters[static_cast<std::size_t>(code)];
    Texts[static_cast<std::size_t>(code)] = CodePointUtf8(c);
    // U+FFFD marks a code without a character, so it must not be found by Code. A character above
    // U+FFFF would index past the 256 entries of PageOf.
    if (c == NoCharacter || c > 0xFFFF) continue;
    std::uint8_t& page = PageOf[c >> 8];
    // PageOf holds the position in Pages plus one, which leaves 0 to mean no page. In CP866 the
    // first letter met from the top is ў, U+045E at 0xF7: it opens the fifth page, so PageOf[4]
    // becomes 5 and Pages[4][0x5E] holds 0xF7.
    if (page == 0) {
      Pages.emplace_back().fill(-1);
      page = static_cast<std::uint8_t>(Pages.size());
    }
    // Counting down, the lowest code of a character that stands twice wins.
    Pages[page - 1u][c & 0xFF] = static_cast<std::int16_t>(code);
  }
}

bool TCodePage::IsCalled(std::string_view charset) const {
  return std::find(Aliases.begin(), Aliases.end(), Upper(charset)) != Aliases.end();
}

char32_t TCodePage::Character(int code) const {
  return code >= 0 && code <= 255 ? Characters[static_cast<std::size_t>(code)] : NoCharacter;
}

int TCodePage::Code(char32_t character) const {
  // Keeps the index below within PageOf; the constructor enters no such character either.
  if (character > 0xFFFF) return -1;
  const std::uint8_t page = PageOf[character >> 8];
  return page == 0 ? -1 : Pages[page - 1u][character & 0xFF];
}

std::string TCodePage::Utf8(int code) const {
  return code >= 0 && code <= 255 ? Texts[static_cast<std::size_t>(code)]
                                  : CodePointUtf8(NoCharacter);
}

char32_t TCodePage::ScreenCodePoint(int code) const {
  // Tests the character and not the code, so a page may hold DEL at another place.
  return Character(code) == 0x7F ? U'⌂' : Character(code);
}

std::string TCodePage::ScreenCharacter(int code) const {
  return Character(code) == 0x7F ? CodePointUtf8(U'⌂') : Utf8(code);
}

std::string TCodePage::ShownName(int code) const {
  switch (Character(code)) {
    case 0x20:
      return Translate("CodePage", "пробел");
    case 0xA0:
      return Translate("CodePage", "неразрывный пробел");
    default:
      return ScreenCharacter(code);
  }
}

// Tries the codes upwards, so the lowest match wins. Both forms count: 127 is found by the house
// and by the DEL character itself, a space by its name in words and by " ".
int TCodePage::CodeOfText(const std::string& text) const {
  for (int code = 0; code <= 255; ++code) {
    if (text == ShownName(code) || text == Utf8(code)) return code;
  }
  return -1;
}

const TCodePage& Cp866() {
  static const TCodePage page("CP866", Cp866Characters, {"866", "IBM866", "CSIBM866"});
  return page;
}

const TCodePage& Pc437() {
  static const TCodePage page("CP437", Pc437Characters, {"437", "IBM437", "CSPC8CODEPAGE437"});
  return page;
}

// Opens and closes a converter on each call, which is why a page keeps its texts ready in Texts.
// Eight bytes are ample, as UTF-8 takes at most four for a code point.
std::string CodePointUtf8(char32_t codePoint) {
  iconv_t converter = ::iconv_open("UTF-8", CodePointCharset);
  if (converter == reinterpret_cast<iconv_t>(-1)) return {};
  char* in = reinterpret_cast<char*>(&codePoint);
  std::size_t inLeft = sizeof(codePoint);
  char out[8];
  char* outPtr = out;
  std::size_t outLeft = sizeof(out);
  const bool ok =
      ::iconv(converter, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
  ::iconv_close(converter);
  return ok ? std::string(out, outPtr) : std::string();
}

std::string CodePointName(char32_t codePoint) {
  // Four digits are the least, not the most: U+1F600 has five. Eight digits, the most a 32-bit
  // value needs, still fit with the prefix and the closing zero.
  char name[16];
  std::snprintf(name, sizeof(name), "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}
