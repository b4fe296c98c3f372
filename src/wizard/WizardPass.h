#pragma once

#include <string>
#include <utility>
#include <vector>

#include "CodePage.h"
#include "FontDocument.h"
#include "SymbolList.h"

// Answers of a message box, as the platform's modal results.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// The pages of the wizard; Ended once the program is to close.
enum class TWizardPage { Setup, Symbol, Final, Ended };

// What the pass asks of the window that shows it.
class TPassHost {
 public:
  virtual ~TPassHost() = default;
  virtual void ShowError(const std::string& message) = 0;
  // "Save the changes?": mrYes, mrNo, or mrCancel to stay where the user was.
  // outsideRange: drawn codes that saving the range leaves out of the file.
  virtual int AskSaveChanges(const std::string& fileName, const std::vector<int>& outsideRange) = 0;
  // The drawings were saved to the file, or the user let them go: nothing of
  // them is left to recover.
  virtual void FontSaved(const std::string& /*fileName*/) {}
  virtual void ChangesDropped() {}
};

// Where the wizard stands over the font document: the page shown and the
// code drawn on the drawing page. The window calls one operation per button
// or key and then shows Page() and Code(); questions and failures go to the
// host. A file that could not be saved is refused before any drawing page.
// Characters the document holds keep their drawings.
class TWizardPass {
 public:
  TWizardPass(TPassHost& host, TFontDocument& document);

  TWizardPage Page() const { return Shown; }
  // The code of the drawing page; after a pass, its last code.
  int Code() const { return Current; }

  // Next on the setup page: shows the range's first code, or `at` when the
  // range has it, unless the range is out of order or the file could not be saved.
  void Start(int at = 0);
  // Next on the drawing page: the next code; on the last code the file is
  // written and the final page shown, or on failure the code stays.
  void Next();
  // Back: the previous code, the setup page from the first one, the last
  // code from the final page.
  void Back();
  // A jump to a code of the range from the drawing page.
  void GoTo(int code);
  // Exit, Finish, Esc or the close box on any page: the program ends once
  // the unsaved drawings are saved or let go.
  void Exit();
  // Saves the range now and stays; false after a failure, which was shown.
  bool Save();
  // Before unsaved drawings would be lost: true when the user saved them or
  // let them go, false to stay.
  bool MayDropChanges();

 private:
  bool SaveDocument();

  TPassHost& Host;
  TFontDocument& Document;
  TWizardPage Shown = TWizardPage::Setup;
  int Current = 0;
};

// The characters printed before and after `code` on the drawing page's strip,
// at most two on each side within first..last, nearest to it last and first.
std::pair<std::vector<TESymbol>, std::vector<TESymbol>> NeighbourSymbols(const TSymbolList& symbols,
                                                                         int code);

// The drawing page's caption for a code, its character as the page has it,
// in UTF-8, lines separated by CR LF.
std::string CodeCaption(int code, const TCodePage& page);
