#include "UndoHistory.h"

namespace {

// Takes the dots on top of one stack and keeps the present ones on the other.
std::optional<TDots> Swap(std::vector<TDots>& from, std::vector<TDots>& to, const TDots& present) {
  if (from.empty()) return std::nullopt;
  to.push_back(present);
  const TDots dots = from.back();
  from.pop_back();
  return dots;
}

}  // namespace

void TUndoHistory::Remember(const TDots& dots) {
  Undone.push_back(dots);
  Redone.clear();
}

std::optional<TDots> TUndoHistory::Undo(const TDots& present) {
  return Swap(Undone, Redone, present);
}

std::optional<TDots> TUndoHistory::Redo(const TDots& present) {
  return Swap(Redone, Undone, present);
}
