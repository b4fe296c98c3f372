#include "WizardPass.h"

#include <algorithm>
#include <exception>

#include "SaveFile.h"
#include "Translate.h"

TWizardPass::TWizardPass(TPassHost& host, TSymbolList& symbols, TSetupInputs setupInputs)
    : Host(host), Symbols(symbols), SetupInputs(std::move(setupInputs)) {}

void TWizardPass::Start(int at) {
  if (Shown != TWizardPage::Setup) return;
  TPassInputs inputs = SetupInputs();
  // Found out now, not after the last character.
  try {
    CheckCanSave(inputs.FileName);
  } catch (const std::exception& e) {
    Host.ShowError(e.what());
    return;
  }
  Pass = std::move(inputs);
  Symbols.Build(Pass.FirstCode, Pass.LastCode);
  Current = at >= Pass.FirstCode && at <= Pass.LastCode ? at : Pass.FirstCode;
  Shown = TWizardPage::Symbol;
}

void TWizardPass::Next() {
  if (Shown != TWizardPage::Symbol) return;
  if (Current < Pass.LastCode) {
    ++Current;
    return;
  }
  // On failure the last character stays: its drawings are kept and the user can retry.
  if (SaveAs(Pass)) Shown = TWizardPage::Final;
}

void TWizardPass::Back() {
  if (Shown == TWizardPage::Final) {
    Shown = TWizardPage::Symbol;
  } else if (Shown == TWizardPage::Symbol) {
    if (Current == Pass.FirstCode) {
      Shown = TWizardPage::Setup;
    } else {
      --Current;
    }
  }
}

void TWizardPass::GoTo(int code) {
  if (Shown == TWizardPage::Symbol && code >= Pass.FirstCode && code <= Pass.LastCode) {
    Current = code;
  }
}

void TWizardPass::Exit() {
  // Drawings outside the range are not in the file: finishing asks about them too.
  if (Shown != TWizardPage::Ended && MayDropChanges()) Shown = TWizardPage::Ended;
}

bool TWizardPass::Save() { return Shown == TWizardPage::Symbol && SaveAs(Pass); }

bool TWizardPass::SaveAs(const TPassInputs& inputs) {
  try {
    WriteDownloadFile(inputs.FileName, inputs.Options, Symbols.FirstCode(), Symbols.LastCode(),
                      Symbols);
  } catch (const std::exception& e) {
    Host.ShowError(e.what());
    return false;
  }
  Symbols.MarkSaved();
  Host.FontSaved(inputs.FileName);
  return true;
}

bool TWizardPass::MayDropChanges() {
  if (!Symbols.Modified()) {
    Host.ChangesDropped();
    return true;
  }
  const TPassInputs inputs = Shown == TWizardPage::Setup ? SetupInputs() : Pass;
  switch (Host.AskSaveChanges(inputs.FileName, Symbols.DrawnOutsideRange())) {
    case mrYes:
      return SaveAs(inputs);
    case mrNo:
      Host.ChangesDropped();
      return true;
    default:
      return false;
  }
}

namespace {

// How many characters the drawing page shows on each side of the current one.
constexpr int NeighbourCount = 2;

}  // namespace

std::pair<std::vector<TESymbol>, std::vector<TESymbol>> NeighbourSymbols(const TSymbolList& symbols,
                                                                         int code) {
  std::vector<TESymbol> before;
  std::vector<TESymbol> after;
  for (int c = std::max(symbols.FirstCode(), code - NeighbourCount); c < code; ++c) {
    before.push_back(symbols.ForCode(c));
  }
  for (int c = code + 1; c <= std::min(symbols.LastCode(), code + NeighbourCount); ++c) {
    after.push_back(symbols.ForCode(c));
  }
  return {std::move(before), std::move(after)};
}

std::string CodeCaption(int code, const TCodePage& page) {
  return FormatText(Translate("WizardPass", "Код: %1 \r\n\r\nСимвол: %2 \r\n(%3)"),
                    {std::to_string(code), page.ShownName(code), std::string(page.Name())});
}
