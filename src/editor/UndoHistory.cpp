#include "UndoHistory.h"

namespace {

// Takes the state on top of one stack and keeps the present one on the other.
std::optional<TSymbolState> Swap(std::vector<TSymbolState>& from, std::vector<TSymbolState>& to,
                                 const TSymbolState& present) {
  if (from.empty()) return std::nullopt;
  to.push_back(present);
  const TSymbolState state = from.back();
  from.pop_back();
  return state;
}

}  // namespace

void TUndoHistory::Remember(const TSymbolState& state) {
  Undone.push_back(state);
  Redone.clear();
}

std::optional<TSymbolState> TUndoHistory::Undo(const TSymbolState& present) {
  return Swap(Undone, Redone, present);
}

std::optional<TSymbolState> TUndoHistory::Redo(const TSymbolState& present) {
  return Swap(Redone, Undone, present);
}
