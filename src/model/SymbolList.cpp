#include "SymbolList.h"

void TSymbolList::Build(int first, int last) {
  Items.clear();
  First = first;
  for (int code = first; code <= last; ++code) {
    Items.push_back(std::make_unique<TESymbol>(static_cast<std::uint8_t>(code)));
  }
}

TESymbol& TSymbolList::ForCode(int code) {
  return *Items.at(static_cast<std::size_t>(code - First));
}

const TESymbol& TSymbolList::ForCode(int code) const {
  return *Items.at(static_cast<std::size_t>(code - First));
}
