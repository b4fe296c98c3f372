#pragma once

#include <vector>

#include "FontFile.h"
#include "FontReader.h"
#include "SymbolList.h"

// A font's contents as the document takes them in and gives them out: the
// range, the header commands and the characters, from a file read or for a
// recovery copy.
struct TFontContent {
  int FirstCode = DefaultFirstCode;
  int LastCode = DefaultLastCode;
  HeaderOptions Options;
  // In code order, each code at most once; a code of the range that is
  // missing is blank. Codes outside the range keep drawings a narrower range
  // left out.
  std::vector<TESymbol> Symbols;
};

// What a read file holds: every code of its range, with its drawing, its
// attribute byte and whether it is left to the printer.
TFontContent FontContentOf(const TDownloadFont& font);

// Puts a font into the list in place of what it held: the list's range
// becomes the font's, reaching further where its characters do. With saved
// the list counts as just saved (a file opened); otherwise every drawing of
// it counts as a change (drawings brought back).
void PutFont(TSymbolList& list, const TFontContent& font, bool saved);
