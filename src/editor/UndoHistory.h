#pragma once

#include <optional>
#include <vector>

#include "SymbolList.h"

// One character's undo and redo, as whole-character snapshots.
class TUndoHistory {
 public:
  // Before a change: keeps the character as it is and forgets what could be redone.
  void Remember(const TSymbolState& state);
  // The state to go back to, keeping the present one for Redo; nothing when
  // there is nothing to undo.
  std::optional<TSymbolState> Undo(const TSymbolState& present);
  // The state that Undo left, keeping the present one for Undo.
  std::optional<TSymbolState> Redo(const TSymbolState& present);

  bool CanUndo() const { return !Undone.empty(); }
  bool CanRedo() const { return !Redone.empty(); }

 private:
  std::vector<TSymbolState> Undone;
  std::vector<TSymbolState> Redone;
};
