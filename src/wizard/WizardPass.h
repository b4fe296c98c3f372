#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FontFile.h"
#include "ModalResult.h"
#include "SymbolList.h"

// What the pass needs of the three pages.
class TWizardPages {
 public:
  virtual ~TWizardPages() = default;
  virtual void HideSetupPage() = 0;
  virtual void ShowSetupPage() = 0;
  virtual void CloseSetupPage() = 0;
  virtual void SetCodeCaption(const std::string& caption) = 0;  // UTF-8
  virtual void SetCurrSymbol(TESymbol& symbol) = 0;
  // Copies of the characters printed before and after the bound one, for the drawing page.
  virtual void SetNeighbours(std::vector<TESymbol> /*before*/, std::vector<TESymbol> /*after*/) {}
  // The range's characters, once a pass has built the list; a page keeps
  // copies, not references.
  virtual void SetRange(const TSymbolList& symbols) = 0;
  virtual int ShowSymbolPage() = 0;  // modal result
  // After ShowSymbolPage answered mrGoTo: the code it asked for.
  virtual int RequestedCode() = 0;
  virtual int ShowFinalPage() = 0;  // modal result
  virtual void ShowError(const std::string& message) = 0;
  // "Save the changes?": mrYes, mrNo, or mrCancel to go back to where the user was.
  // outsideRange: drawn codes that saving the range leaves out of the file.
  virtual int AskSaveChanges(const std::string& fileName, const std::vector<int>& outsideRange) = 0;
  // The drawings were saved, or the user let them go: nothing of them is
  // left to recover.
  virtual void FontSaved() {}
  virtual void ChangesDropped() {}
};

// The setup page's inputs, read once when a pass starts.
struct TPassInputs {
  std::string FileName;
  int FirstCode = 128;
  int LastCode = 255;
  HeaderOptions Options;
};

// One wizard pass: from the first character's drawing page to the end of
// the application, or back to the setup page. A file that could not be saved
// is refused before any drawing page. Characters already in the list keep
// their drawings.
void RunWizardPass(TWizardPages& pages, TSymbolList& symbols, const TPassInputs& inputs);

// Writes the list's characters to the file and marks them saved; a failure is
// shown and answered with false.
bool SaveFont(TWizardPages& pages, TSymbolList& symbols, const std::string& fileName,
              const HeaderOptions& options);

// Before unsaved drawings would be lost: true when the user saved them or
// chose to drop them, false to stay.
bool MayDropChanges(TWizardPages& pages, TSymbolList& symbols, const std::string& fileName,
                    const HeaderOptions& options);

// The drawing page's caption for a code, in UTF-8, lines separated by CR LF.
std::string CodeCaption(int code);
