#include "WizardPass.h"

#include <algorithm>
#include <exception>

#include "Cp866.h"
#include "SaveFile.h"
#include "Translate.h"

bool SaveFont(TWizardPages& pages, TSymbolList& symbols, const std::string& fileName,
              const HeaderOptions& options) {
  try {
    WriteDownloadFile(fileName, options, symbols.FirstCode(), symbols.LastCode(), symbols);
  } catch (const std::exception& e) {
    pages.ShowError(e.what());
    return false;
  }
  symbols.MarkSaved();
  pages.FontSaved();
  return true;
}

bool MayDropChanges(TWizardPages& pages, TSymbolList& symbols, const std::string& fileName,
                    const HeaderOptions& options) {
  if (!symbols.Modified()) {
    pages.ChangesDropped();
    return true;
  }
  switch (pages.AskSaveChanges(fileName, symbols.DrawnOutsideRange())) {
    case mrYes:
      return SaveFont(pages, symbols, fileName, options);
    case mrNo:
      pages.ChangesDropped();
      return true;
    default:
      return false;
  }
}

namespace {

// How many characters the drawing page shows on each side of the current one.
constexpr int NeighbourCount = 2;

// The characters next to `current` towards `end`, nearest first in print order.
std::vector<TESymbol> Neighbours(const TSymbolList& symbols, int current, int end, int step) {
  std::vector<TESymbol> found;
  for (int i = 1; i <= NeighbourCount; ++i) {
    const int code = current + i * step;
    if ((code - end) * step > 0) break;
    found.push_back(symbols.ForCode(code));
  }
  if (step < 0) std::reverse(found.begin(), found.end());
  return found;
}

}  // namespace

void RunWizardPass(TWizardPages& pages, TSymbolList& symbols, const TPassInputs& inputs) {
  const int first = inputs.FirstCode;
  const int last = inputs.LastCode;
  // Found out now, not after the last character.
  try {
    CheckCanSave(inputs.FileName);
  } catch (const std::exception& e) {
    pages.ShowError(e.what());
    return;
  }
  pages.HideSetupPage();
  symbols.Build(first, last);
  pages.SetRange(symbols);
  int current = first;
  for (;;) {
    TESymbol& symbol = symbols.ForCode(current);
    pages.SetCodeCaption(CodeCaption(symbol.Code));
    pages.SetCurrSymbol(symbol);
    pages.SetNeighbours(Neighbours(symbols, current, first, -1),
                        Neighbours(symbols, current, last, 1));
    const int result = pages.ShowSymbolPage();
    if (result == mrYes) {
      if (current < last) {
        ++current;
        continue;
      }
      // On failure stay on the last character: the drawings are kept and the user can retry.
      if (!SaveFont(pages, symbols, inputs.FileName, inputs.Options)) continue;
      // Drawings outside the range are not in the file: finishing asks about them.
      int final = pages.ShowFinalPage();
      while (final != mrNo && !MayDropChanges(pages, symbols, inputs.FileName, inputs.Options)) {
        final = pages.ShowFinalPage();
      }
      if (final == mrNo) continue;
      break;
    }
    if (result == mrGoTo) {
      const int code = pages.RequestedCode();
      if (code >= first && code <= last) current = code;
      continue;
    }
    if (result == mrNo) {
      if (current == first) {
        pages.ShowSetupPage();
        return;
      }
      --current;
      continue;
    }
    // Exit, Esc or the close box: the same character again unless the user lets go.
    if (!MayDropChanges(pages, symbols, inputs.FileName, inputs.Options)) continue;
    break;
  }
  pages.CloseSetupPage();
}

std::string CodeCaption(int code) {
  return FormatText(Translate("WizardPass", "Код: %1 \r\n\r\nСимвол: %2 \r\n(CP866)"),
                    {std::to_string(code), Cp866Name(code)});
}
