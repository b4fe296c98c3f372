#pragma once

#include <string>

#include "CodePage.h"
#include "FontContent.h"
#include "FontFile.h"
#include "FontReader.h"
#include "SymbolList.h"

// The font being made: the name of its file, its code range, the header
// commands, the characters, where they came from and whether they are saved.
// The window holds the one document; the pages, the pass, the fill and the
// recovery copies read and change it, and none keeps a copy of any of it.
class TFontDocument {
 public:
  // A new font: "MyFont.fnt", the codes 128..255, every header command, no drawings.
  TFontDocument();

  // The name it is saved under, exactly as typed: bytes as the file system takes them.
  const std::string& FileName() const { return Name; }
  void SetFileName(std::string fileName) { Name = std::move(fileName); }

  int FirstCode() const { return List.FirstCode(); }
  int LastCode() const { return List.LastCode(); }
  // Makes first..last (each kept within MinCode..MaxCode) the range; codes it
  // leaves out keep their drawings for a wider range. While the first code is
  // above the last, the range holds no code.
  void SetRange(int first, int last);
  // Why the range cannot be drawn or saved: the first code above the last;
  // empty when it can.
  std::string RangeError() const;

  const HeaderOptions& Options() const { return Header; }
  void SetOptions(const HeaderOptions& options) { Header = options; }

  // Every character the font holds, in the range or not.
  TSymbolList& Symbols() { return List; }
  const TSymbolList& Symbols() const { return List; }
  // What its codes stand for.
  const TCodePage& CodePage() const { return Cp866(); }

  // Where the drawings came from: the file, absolute, that they were read
  // from, saved to or recovered for; empty for a new font.
  const std::string& OriginFile() const { return FromFile; }
  // Whether any drawing differs from what that file holds.
  bool Modified() const { return List.Modified(); }

  // The download file of the range as it is now.
  std::string FileBytes() const;
  // Writes the range to the file named; the drawings are then that file's,
  // and saved. A failure raises the writer's error and changes nothing.
  void Save();
  // A file read: its name, range, header commands and drawings in place of
  // this font's, as saved.
  void Open(const std::string& fileName, const TDownloadFont& font);
  // Drawings brought back from a recovery copy for the file named (absolute),
  // in place of this font's; none of them is saved.
  void Restore(const std::string& fileName, const TFontContent& font);
  // The range, the header commands, the characters of the range and those
  // outside it that are drawn or left to the printer, as a recovery copy holds them.
  TFontContent Content() const;

 private:
  std::string Name = "MyFont.fnt";
  HeaderOptions Header;
  TSymbolList List;
  std::string FromFile;
};
