/*
 * Keeps one font's name, header commands, origin and character list in step as it is edited,
 * opened, restored and saved. Open and Restore both replace the list through PutFont and differ in
 * whether it then counts as saved. Saving encodes the current range, writes it, and only then
 * marks the list.
 */
#include "FontDocument.h"

#include <algorithm>
#include <stdexcept>

#include "FileIo.h"
#include "SaveFile.h"
#include "Translate.h"

TFontDocument::TFontDocument() { List.Build(DefaultFirstCode, DefaultLastCode); }

void TFontDocument::SetRange(int first, int last) {
  // Each end is clamped by itself and the two are not swapped: 200 and 150 stay reversed, which
  // RangeError then reports.
  List.Build(std::clamp(first, MinCode, MaxCode), std::clamp(last, MinCode, MaxCode));
}

std::string TFontDocument::RangeError() const {
  if (FirstCode() <= LastCode()) return {};
  return Translate("FontDocument", "Код первого символа больше кода последнего.");
}

std::string TFontDocument::FileBytes() const {
  if (const std::string error = RangeError(); !error.empty()) throw std::runtime_error(error);
  return EncodeDownloadFont(Header, FirstCode(), LastCode(), List);
}

void TFontDocument::Save() {
  // Comes first because an error raised here skips the lines below, so the drawings stay unsaved
  // and the origin unchanged.
  SaveFileBytes(Name, FileBytes());
  List.MarkSaved();
  FromFile = AbsoluteFileName(Name);
}

void TFontDocument::Open(const std::string& fileName, const TDownloadFont& font) {
  PutFont(List, FontContentOf(font), true);
  Name = fileName;
  Header = font.Options;
  FromFile = AbsoluteFileName(fileName);
}

void TFontDocument::Restore(const std::string& fileName, const TFontContent& font) {
  // Nothing of it is saved: every drawing counts as a change.
  PutFont(List, font, false);
  Name = fileName;
  Header = font.Options;
  FromFile = AbsoluteFileName(fileName);
}

TFontContent TFontDocument::Content() const {
  TFontContent content;
  content.FirstCode = FirstCode();
  content.LastCode = LastCode();
  content.Options = Header;
  // The range, and what codes outside it keep for a wider one: their
  // drawings, and whether the printer keeps them.
  for (const TESymbol& symbol : List.Records()) {
    const bool inRange = symbol.Code >= FirstCode() && symbol.Code <= LastCode();
    // With the range 128–255, a drawn code 100 is kept and a blank one dropped, unless it is left
    // to the printer.
    if (inRange || HasSetDots(symbol.Dots) || symbol.LeftToPrinter) {
      content.Symbols.push_back(symbol);
    }
  }
  return content;
}
