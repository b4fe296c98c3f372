/*
 * Keeps symbol records in a map by code, apart from the First..Last range that says which are
 * current. Build moves the range and adds records without removing old ones, so ForCode finds one
 * for each code in it. MarkSaved copies the range's drawings and printer flags, and Modified
 * compares the records with that copy.
 */
#include "SymbolList.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "Translate.h"

bool HasSetDots(const TDots& dots) {
  return std::any_of(dots.begin(), dots.end(), [](const auto& column) {
    return std::any_of(column.begin(), column.end(), [](std::uint8_t cell) { return cell == 1; });
  });
}

std::string CodeRuns(const std::vector<int>& codes) {
  std::string runs;
  for (std::size_t i = 0; i < codes.size();) {
    // For 65, 66, 67, 70 the inner loop takes j to 67, giving "65–67"; then i restarts at 70,
    // which stands alone.
    std::size_t j = i;
    while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1) ++j;
    if (!runs.empty()) runs += ", ";
    runs += std::to_string(codes[i]);
    if (j > i) runs += "–" + std::to_string(codes[j]);
    i = j + 1;
  }
  return runs;
}

std::string NamedCodes(const std::vector<int>& codes) {
  return FormatText(
      codes.size() == 1 ? Translate("SymbolList", "код %1") : Translate("SymbolList", "коды %1"),
      {CodeRuns(codes)});
}

void TSymbolList::Build(int first, int last) {
  for (int code = first; code <= last; ++code) {
    // A code that already has a record keeps it, drawing included.
    Items.try_emplace(code, static_cast<std::uint8_t>(code));
  }
  First = first;
  Last = last;
}

void TSymbolList::Clear() {
  Items.clear();
  Saved.clear();
  First = 0;
  // Last below First is the empty range: ForCode throws for any code and loops over it do nothing.
  Last = -1;
}

TESymbol& TSymbolList::ForCode(int code) {
  return const_cast<TESymbol&>(std::as_const(*this).ForCode(code));
}

const TESymbol& TSymbolList::ForCode(int code) const {
  if (code < First || code > Last) {
    throw std::out_of_range("code " + std::to_string(code) + " is outside the range");
  }
  return Items.at(code);
}

std::vector<int> TSymbolList::DrawnOutsideRange() const {
  std::vector<int> codes;
  for (const TESymbol& symbol : Records()) {
    if ((symbol.Code < First || symbol.Code > Last) && HasSetDots(symbol.Dots)) {
      codes.push_back(symbol.Code);
    }
  }
  return codes;
}

bool TSymbolList::AnyLeftToPrinter() const {
  for (int code = First; code <= Last; ++code) {
    if (ForCode(code).LeftToPrinter) return true;
  }
  return false;
}

void TSymbolList::MarkSaved() {
  Saved.clear();
  SavedLeftToPrinter.clear();
  for (int code = First; code <= Last; ++code) {
    const TESymbol& symbol = ForCode(code);
    // Blank codes get no entry; Modified reads a missing one as blank.
    if (HasSetDots(symbol.Dots)) Saved[code] = symbol.Dots;
    if (symbol.LeftToPrinter) SavedLeftToPrinter.insert(code);
  }
}

bool TSymbolList::Modified() const {
  return std::any_of(Items.begin(), Items.end(), [this](const auto& item) {
    const auto& [code, symbol] = item;
    const bool inRange = code >= First && code <= Last;
    if (inRange && symbol.LeftToPrinter != SavedLeftToPrinter.contains(code)) return true;
    const auto saved = Saved.find(code);
    // Without a saved copy, a blank record is unchanged and a drawn one is a change.
    return saved != Saved.end() ? saved->second != symbol.Dots : HasSetDots(symbol.Dots);
  });
}
