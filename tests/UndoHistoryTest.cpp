#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Dots.h"
#include "UndoHistory.h"

namespace {

enum TAction { Draw, Undo, Redo };

struct TUndoStep {
  TAction Action;
  TDots Drawn;  // for Draw: the dots after the change
  TDots Shown;  // the character's dots after the step
  bool CanUndo;
  bool CanRedo;
};

// One character's history as the drawing page keeps it: each change first
// remembers the dots, and undo and redo put back what they return.
TEST(UndoHistory, StepsBackAndForthThroughTheChanges) {
  const TDots none{};
  const TDots a = Dots({{1, 8}});
  const TDots b = Dots({{1, 8}, {6, 1}});
  const TDots c = Dots({{2, 8}, {7, 1}});
  const TUndoStep steps[] = {
      {Undo, {}, none, false, false},  // nothing to undo yet
      {Redo, {}, none, false, false},
      {Draw, a, a, true, false},
      {Draw, b, b, true, false},
      {Draw, c, c, true, false},
      {Undo, {}, b, true, true},
      {Undo, {}, a, true, true},
      {Undo, {}, none, false, true},
      {Undo, {}, none, false, true},  // past the first change: nothing happens
      {Redo, {}, a, true, true},
      {Redo, {}, b, true, true},
      {Draw, a, a, true, false},  // a new change forgets what could be redone
      {Redo, {}, a, true, false},
      {Undo, {}, b, true, true},
      {Undo, {}, a, true, true},
      {Redo, {}, b, true, true},
  };
  TUndoHistory history;
  TDots shown{};
  int index = 0;
  for (const TUndoStep& s : steps) {
    SCOPED_TRACE("step " + std::to_string(index++));
    if (s.Action == Draw) {
      history.Remember(shown);
      shown = s.Drawn;
    } else {
      const bool could = s.Action == Undo ? history.CanUndo() : history.CanRedo();
      const std::optional<TDots> back =
          s.Action == Undo ? history.Undo(shown) : history.Redo(shown);
      EXPECT_EQ(back.has_value(), could) << "a value exactly when there was one to give";
      if (back) shown = *back;
    }
    EXPECT_EQ(shown, s.Shown);
    EXPECT_EQ(history.CanUndo(), s.CanUndo);
    EXPECT_EQ(history.CanRedo(), s.CanRedo);
  }
}

}  // namespace
