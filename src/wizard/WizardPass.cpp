/*
 * Moves the wizard between its pages and codes, with no widgets involved: each operation checks
 * the page it applies to, changes the page or code, and leaves showing them to the caller. Start
 * opens the drawing page, Next walks the range and saves at its end, and leaving goes through
 * MayDropChanges. Saving reports its result to the host, which looks after the recovery copies.
 */
#include "WizardPass.h"

#include <algorithm>
#include <exception>

#include "SaveFile.h"
#include "Translate.h"

TWizardPass::TWizardPass(TPassHost& host, TFontDocument& document)
    : Host(host), Document(document) {}

void TWizardPass::Start(int at) {
  if (Shown != TWizardPage::Setup) return;
  std::string error = Document.RangeError();
  // Found out now, not after the last character.
  if (error.empty()) {
    try {
      CheckCanSave(Document.FileName());
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  if (!error.empty()) {
    Host.ShowError(error);
    return;
  }
  const int first = Document.FirstCode();
  // In a range of 128..175, 150 starts at 150, while 0 or 200 starts at 128.
  Current = at >= first && at <= Document.LastCode() ? at : first;
  Shown = TWizardPage::Symbol;
}

void TWizardPass::Next() {
  if (Shown != TWizardPage::Symbol) return;
  if (Current < Document.LastCode()) {
    ++Current;
    return;
  }
  // On failure the last character stays: its drawings are kept and the user can retry.
  if (SaveDocument()) Shown = TWizardPage::Final;
}

void TWizardPass::Back() {
  if (Shown == TWizardPage::Final) {
    // Current is untouched: the final page is reached only from the last code, so that is the one
    // shown again.
    Shown = TWizardPage::Symbol;
  } else if (Shown == TWizardPage::Symbol) {
    if (Current == Document.FirstCode()) {
      Shown = TWizardPage::Setup;
    } else {
      --Current;
    }
  }
}

void TWizardPass::GoTo(int code) {
  if (Shown == TWizardPage::Symbol && code >= Document.FirstCode() && code <= Document.LastCode()) {
    Current = code;
  }
}

void TWizardPass::Exit() {
  // Drawings outside the range are not in the file: finishing asks about them too.
  if (Shown != TWizardPage::Ended && MayDropChanges()) Shown = TWizardPage::Ended;
}

bool TWizardPass::Save() { return Shown == TWizardPage::Symbol && SaveDocument(); }

bool TWizardPass::SaveDocument() {
  try {
    // FontSaved is called only after this succeeds; a failed save leaves the recovery copy alone.
    Document.Save();
  } catch (const std::exception& e) {
    Host.ShowError(e.what());
    return false;
  }
  Host.FontSaved(Document.FileName());
  return true;
}

bool TWizardPass::MayDropChanges() {
  if (!Document.Modified()) {
    // Told even with nothing unsaved, so that a recovery copy left from earlier changes goes too.
    Host.ChangesDropped();
    return true;
  }
  switch (Host.AskSaveChanges(Document.FileName(), Document.Symbols().DrawnOutsideRange())) {
    case mrYes:
      // A failed save counts as staying, so the drawings are not lost.
      return SaveDocument();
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
  // The range cuts the strip short: in 128..175, code 129 has only 128 before it, and 130 and 131
  // after it.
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
