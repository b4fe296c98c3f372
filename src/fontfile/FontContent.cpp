/*
 * Carries a font between the form read from a file and the editor's symbol list. FontContentOf
 * unpacks the definitions, indexed by code minus FirstCode, and PutFont loads the result into a
 * list.
 */
#include "FontContent.h"

#include <algorithm>

TFontContent FontContentOf(const TDownloadFont& font) {
  TFontContent content;
  content.FirstCode = font.FirstCode;
  content.LastCode = font.LastCode;
  content.Options = font.Options;
  for (int code = font.FirstCode; code <= font.LastCode; ++code) {
    const auto index = static_cast<std::size_t>(code - font.FirstCode);
    TESymbol& symbol = content.Symbols.emplace_back(static_cast<std::uint8_t>(code));
    ReadSymbolData(font.Definitions[index], symbol);
    symbol.LeftToPrinter = font.LeftToPrinter[index];
  }
  return content;
}

void PutFont(TSymbolList& list, const TFontContent& font, bool saved) {
  int first = font.FirstCode;
  int last = font.LastCode;
  if (!font.Symbols.empty()) {
    first = std::min<int>(first, font.Symbols.front().Code);
    last = std::max<int>(last, font.Symbols.back().Code);
  }
  list.Clear();
  list.Build(first, last);
  // Marking before the drawings go in makes the blank records the saved state, so the drawings
  // count as changes; marking after them makes the drawings themselves the saved state.
  if (!saved) list.MarkSaved();
  for (const TESymbol& symbol : font.Symbols) list.ForCode(symbol.Code) = symbol;
  if (saved) list.MarkSaved();
  // The range is the font's own; the records outside it stay for a wider range.
  list.Build(font.FirstCode, font.LastCode);
}
