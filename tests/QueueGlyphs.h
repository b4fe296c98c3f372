#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CodePage.h"
#include "FontFile.h"
#include "GlyphBank.h"

// Fonts and glyph banks for the text queue's tests.

// A download file defining the codes [first, last] but those in `left`,
// each with a dot of its own, with the header.
inline std::string FontBytes(int first, int last, const std::vector<std::pair<int, int>>& left = {},
                             const HeaderOptions& options = {}) {
  TSymbolList symbols;
  symbols.Build(first, last);
  for (int code = first; code <= last; ++code) {
    TESymbol& symbol = symbols.ForCode(code);
    symbol.Dots[0][7] = 1;
    symbol.Dots[1 + code % 10][code % 8] = 1;
    for (const auto& [from, to] : left) symbol.LeftToPrinter |= code >= from && code <= to;
  }
  return EncodeDownloadFont(options, first, last, symbols);
}

// The fill's default: the Russian letters, box drawing left to the printer.
inline std::string RussianFontBytes() { return FontBytes(128, 241, {{176, 223}}); }

// A glyph for each character, told apart by its columns.
inline TSymbolRecord GlyphOf(char32_t c) {
  TSymbolRecord record;
  record.Attribute = 0x0B;
  record.Columns[0] = static_cast<std::uint8_t>(c >> 8);
  record.Columns[1] = static_cast<std::uint8_t>(c);
  return record;
}

// A bank with every character of CP866 and PC437 above 127, Greek, the
// Cyrillic of U+0400..U+045F, and typography: the dashes and quotes of
// Russian, no others; no € either.
inline TGlyphBank TestBank() {
  TGlyphBank bank;
  for (const TCodePage* table : {&Cp866(), &Pc437()}) {
    for (int code = 128; code < 256; ++code) {
      bank.Add(table->Character(code), GlyphOf(table->Character(code)));
    }
  }
  for (const char32_t c : std::u32string_view(U"₽«»—…")) bank.Add(c, GlyphOf(c));
  for (const auto& [first, last] :
       {std::pair{0x0391, 0x03A9}, std::pair{0x03B1, 0x03C9}, std::pair{0x0400, 0x045F}}) {
    for (char32_t c = first; c <= static_cast<char32_t>(last); ++c) bank.Add(c, GlyphOf(c));
  }
  return bank;
}

// ESC & 0 for codes first.. with the glyphs of the characters, as GlyphOf
// draws them or as the bank has them.
inline std::string Block(int first, std::u32string_view characters,
                         const TGlyphBank* bank = nullptr) {
  std::string bytes(DefineCommand);
  bytes.push_back(static_cast<char>(first));
  bytes.push_back(static_cast<char>(first + static_cast<int>(characters.size()) - 1));
  for (const char32_t c : characters) {
    const TSymbolRecord glyph = bank != nullptr ? *bank->Find(c) : GlyphOf(c);
    for (const std::uint8_t byte : glyph.Bytes()) bytes.push_back(static_cast<char>(byte));
  }
  return bytes;
}

// A BDF font of 8 rows with a glyph of its own for each character, as a
// source for --glyphs-from.
inline std::string GlyphsBdf(std::u32string_view characters) {
  std::string text =
      "STARTFONT 2.1\nFONT -test-glyphs\nSIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 -1\n"
      "STARTPROPERTIES 4\nFONT_ASCENT 7\nFONT_DESCENT 1\nCHARSET_REGISTRY \"ISO10646\"\n"
      "CHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS " +
      std::to_string(characters.size()) + "\n";
  for (const char32_t c : characters) {
    text += "STARTCHAR c\nENCODING " + std::to_string(c) + "\nDWIDTH 8 0\nBBX 8 8 0 -1\nBITMAP\n";
    for (unsigned y = 0; y < 8; ++y) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", ((c * 37 + y * 11) & 0xEF) | 0x10);
      text += std::string(hex) + "\n";
    }
    text += "ENDCHAR\n";
  }
  return text + "ENDFONT\n";
}

// The characters of CP866 and PC437 above 127, and typography.
inline std::u32string TableCharacters() {
  std::u32string characters;
  for (const TCodePage* table : {&Cp866(), &Pc437()}) {
    for (int code = 128; code < 256; ++code) {
      if (characters.find(table->Character(code)) == std::u32string::npos) {
        characters.push_back(table->Character(code));
      }
    }
  }
  return characters + U"—«»…€";
}
