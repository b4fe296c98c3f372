#include "SymbolList.h"

#include <algorithm>

bool HasSetDots(const TDots& dots) {
  return std::any_of(dots.begin(), dots.end(), [](const auto& column) {
    return std::any_of(column.begin(), column.end(), [](std::uint8_t cell) { return cell == 1; });
  });
}

void TSymbolList::Build(int first, int last) {
  std::vector<std::unique_ptr<TESymbol>> items;
  for (int code = first; code <= last; ++code) {
    const int old = code - First;
    if (old >= 0 && old < static_cast<int>(Items.size())) {
      items.push_back(std::move(Items[static_cast<std::size_t>(old)]));
    } else {
      items.push_back(std::make_unique<TESymbol>(static_cast<std::uint8_t>(code)));
    }
  }
  Items = std::move(items);
  First = first;
}

TESymbol& TSymbolList::ForCode(int code) {
  return *Items.at(static_cast<std::size_t>(code - First));
}

const TESymbol& TSymbolList::ForCode(int code) const {
  return *Items.at(static_cast<std::size_t>(code - First));
}

bool TSymbolList::AnyLeftToPrinter() const {
  return std::any_of(Items.begin(), Items.end(),
                     [](const auto& item) { return item->LeftToPrinter; });
}

void TSymbolList::MarkSaved() {
  Saved.clear();
  SavedLeftToPrinter.clear();
  for (const auto& item : Items) {
    if (HasSetDots(item->Dots)) Saved[item->Code] = item->Dots;
    if (item->LeftToPrinter) SavedLeftToPrinter.insert(item->Code);
  }
}

bool TSymbolList::Modified() const {
  std::size_t drawnAndSaved = 0;
  for (const auto& item : Items) {
    if (item->LeftToPrinter != SavedLeftToPrinter.contains(item->Code)) return true;
    const auto saved = Saved.find(item->Code);
    if (saved == Saved.end()) {
      if (HasSetDots(item->Dots)) return true;
    } else {
      if (saved->second != item->Dots) return true;
      ++drawnAndSaved;
    }
  }
  // Every saved drawing must still be in the list.
  return drawnAndSaved != Saved.size();
}
