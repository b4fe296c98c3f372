#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// A code page as data: the character each of its 256 codes stands for, and
// the way back. Everything that shows, reads or encodes a code asks its page;
// none knows a page's layout. CP866 is a font's page, PC437 a printer's
// ROM's; another is one more table (CodePage.cpp), not a change in its callers.
class TCodePage {
 public:
  // characters: the character of each code 0..255, U+FFFD for a code that
  // stands for none; aliases: the names iconv knows the page by.
  TCodePage(std::string_view name, const std::array<char32_t, 256>& characters,
            std::initializer_list<std::string_view> aliases);

  // The page's name, as messages show it: "CP866".
  std::string_view Name() const { return PageName; }
  // Whether iconv's charset name stands for this page (case does not count).
  bool IsCalled(std::string_view charset) const;

  // The character of a code; U+FFFD for none, also outside 0..255.
  char32_t Character(int code) const;
  // The code of a character; -1 when the page lacks it.
  int Code(char32_t character) const;

  // The character of a code in UTF-8.
  std::string Utf8(int code) const;
  // What a screen of the page draws for a code: its character, and a house
  // for DEL (127); as a code point and in UTF-8.
  char32_t ScreenCodePoint(int code) const;
  std::string ScreenCharacter(int code) const;
  // What to show a user for a code: its screen character, or a name in words
  // where it has no visible glyph (a space, a no-break space).
  std::string ShownName(int code) const;
  // The code whose character, screen character or shown name the text is;
  // -1 for none.
  int CodeOfText(const std::string& text) const;

 private:
  std::string PageName;
  std::array<char32_t, 256> Characters;
  std::array<std::string, 256> Texts;  // the characters in UTF-8
  std::vector<std::string> Aliases;
  // Character to code, a page of 256 characters at a time: Pages[PageOf[c >> 8] - 1][c & 0xFF]
  // is the code of c, -1 for none; PageOf 0 where no code has a character there.
  std::array<std::uint8_t, 256> PageOf{};
  std::vector<std::array<std::int16_t, 256>> Pages;
};

// CP866, the DOS Cyrillic code page: what the codes of a font stand for;
// also PC866 in a printer's ROM.
const TCodePage& Cp866();

// PC437, the graphics table most ESC/P printers hold in their ROM.
const TCodePage& Pc437();

// The charset in which iconv writes code points: UTF-32 in this machine's byte order.
inline constexpr const char* CodePointCharset =
    std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";

// The character of a code point, in UTF-8; empty for none.
std::string CodePointUtf8(char32_t codePoint);

// "U+20AC": how a character's code point is named in messages.
std::string CodePointName(char32_t codePoint);
