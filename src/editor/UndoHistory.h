#pragma once

#include <optional>
#include <vector>

#include "SymbolList.h"

// One character's undo and redo, as whole-matrix snapshots.
class TUndoHistory {
 public:
  // Before a change: keeps the dots as they are and forgets what could be redone.
  void Remember(const TDots& dots);
  // The dots to go back to, keeping the present ones for Redo; nothing when
  // there is nothing to undo.
  std::optional<TDots> Undo(const TDots& present);
  // The dots that Undo left, keeping the present ones for Undo.
  std::optional<TDots> Redo(const TDots& present);

  bool CanUndo() const { return !Undone.empty(); }
  bool CanRedo() const { return !Redone.empty(); }

 private:
  std::vector<TDots> Undone;
  std::vector<TDots> Redone;
};
