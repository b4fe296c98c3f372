#pragma once

#include <string>

#include "FontDocument.h"
#include "RecoveryCopy.h"
#include "WizardPass.h"

// What to do with an existing file that a pass would write over.
enum class TUseFile { Open, Replace, Stay };

// What the font's files ask of the window that shows them.
class TFontFilesHost {
 public:
  virtual ~TFontFilesHost() = default;
  // The file exists and is another font's, or (notAFont says why) no font:
  // open it (a font only), replace it with this font, or stay.
  virtual TUseFile AskUseFile(const std::string& fileName, const std::string& notAFont) = 0;
  // The font the next start begins with: remembered, and as remembered; empty for none.
  virtual void RememberLastFont(const std::string& fileName) = 0;
  virtual std::string LastFont() = 0;
};

// The document's files: opening a font's file, writing over an existing file,
// and the font the next start begins with. Each reads a file once.
// (RecoveryCopyOf below is the fourth: the copy of unsaved drawings.)
class TFontFiles {
 public:
  TFontFiles(TFontDocument& document, TWizardPass& pass, TFontFilesHost& host);

  // Reads a download file into the document: its name, range, header
  // commands and drawings. A file that cannot be read or is no font raises
  // EFontReadError and changes nothing; so does "Отмена" to the question
  // about unsaved drawings. Answers whether the font was opened.
  bool Open(const std::string& fileName);
  // Before a pass on an existing file that is not the document's own: opens
  // it, replaces it, or stays, as the user says. Answers whether the pass may go on.
  bool MayUseFile();
  // Opens the font last saved or opened, if it is still there and a font;
  // nothing changes otherwise.
  void OpenLast();
  // The document was saved: the next start begins with its file.
  void Saved();

 private:
  bool Open(const std::string& fileName, TDownloadFont font);

  TFontDocument& Document;
  TWizardPass& Pass;
  TFontFilesHost& Host;
};

// The document as a recovery copy holds it, for the file it is saved to
// (absolute; empty while it has no name), and on the drawing page the code
// the pass shows.
TRecoveryCopy RecoveryCopyOf(const TFontDocument& document, const TWizardPass& pass);
