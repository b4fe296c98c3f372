#include "WizardPass.h"

#include <exception>

#include "Cp866.h"

void RunWizardPass(TWizardPages& pages, TSymbolList& symbols, const TPassInputs& inputs) {
  const int first = inputs.FirstCode;
  const int last = inputs.LastCode;
  pages.HideSetupPage();
  symbols.Build(first, last);
  int current = first;
  for (;;) {
    TESymbol& symbol = symbols.ForCode(current);
    pages.SetCodeCaption(CodeCaption(symbol.Code));
    pages.SetCurrSymbol(symbol);
    const int result = pages.ShowSymbolPage();
    if (result == mrYes) {
      if (current < last) {
        ++current;
        continue;
      }
      try {
        WriteDownloadFile(inputs.FileName, inputs.Options, first, last, symbols);
      } catch (const std::exception& e) {
        // Stay on the last character: the drawings are kept and the user can retry.
        pages.ShowError(e.what());
        continue;
      }
      if (pages.ShowFinalPage() == mrNo) continue;
      break;
    }
    if (result == mrNo) {
      if (current == first) {
        pages.ShowSetupPage();
        return;
      }
      --current;
      continue;
    }
    break;
  }
  pages.CloseSetupPage();
}

std::string CodeCaption(int code) {
  std::string character;
  switch (code) {
    // Codes that draw nothing visible are named, or drawn as CP866 screens draw them.
    case 32:
      character = "пробел";
      break;
    case 127:
      character = "⌂";
      break;
    case 255:
      character = "неразрывный пробел";
      break;
    default:
      character = Cp866Character(code);
  }
  return "Код: " + std::to_string(code) + " \r\n\r\nСимвол: " + character + " \r\n(CP866)";
}
