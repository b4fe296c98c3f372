#pragma once

#include <cstdint>
#include <string>

#include "FontFile.h"
#include "Pages.h"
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
  virtual int ShowSymbolPage() = 0;  // modal result
  virtual int ShowFinalPage() = 0;   // modal result
  virtual void ShowError(const std::string& message) = 0;
};

// The setup page's inputs, read once when a pass starts.
struct TPassInputs {
  std::string FileName;
  int FirstCode = 128;
  int LastCode = 255;
  HeaderOptions Options;
};

// One wizard pass: from the first character's drawing page to the end of
// the application, or back to the setup page.
void RunWizardPass(TWizardPages& pages, TSymbolList& symbols, const TPassInputs& inputs);

// The drawing page's caption for a code, in UTF-8, lines separated by CR LF.
std::string CodeCaption(int code);
