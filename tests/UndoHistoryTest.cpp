#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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
      history.Remember({shown});
      shown = s.Drawn;
    } else {
      const bool could = s.Action == Undo ? history.CanUndo() : history.CanRedo();
      const std::optional<TSymbolState> back =
          s.Action == Undo ? history.Undo({shown}) : history.Redo({shown});
      EXPECT_EQ(back.has_value(), could) << "a value exactly when there was one to give";
      if (back) shown = back->Dots;
    }
    EXPECT_EQ(shown, s.Shown);
    EXPECT_EQ(history.CanUndo(), s.CanUndo);
    EXPECT_EQ(history.CanRedo(), s.CanRedo);
  }
}

TSymbolState State(int dot, bool left) {
  TSymbolState state;
  state.Dots[dot][0] = 1;
  state.LeftToPrinter = left;
  return state;
}

struct UndoStep {
  const char* Action;  // "remember", "undo" or "redo"
  TSymbolState Present;
  std::optional<TSymbolState> Result;  // of undo and redo
};

// Leaving a character to the printer is undone like a drawing.
TEST(UndoHistory, SnapshotsTheDotsAndTheFlagTogether) {
  const TSymbolState drawn = State(0, false);
  const TSymbolState left = State(0, true);
  const TSymbolState redrawn = State(1, false);
  const std::vector<UndoStep> steps = {
      {"undo", drawn, std::nullopt},   {"remember", drawn, {}},  // before leaving it
      {"undo", left, drawn},           {"redo", drawn, left},    {"redo", left, std::nullopt},
      {"undo", left, drawn},           {"remember", drawn, {}},  // a new change forgets the redo
      {"redo", redrawn, std::nullopt}, {"undo", redrawn, drawn},
  };
  TUndoHistory history;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const UndoStep& step = steps[i];
    const std::string action = step.Action;
    if (action == "remember") {
      history.Remember(step.Present);
    } else {
      const auto result =
          action == "undo" ? history.Undo(step.Present) : history.Redo(step.Present);
      EXPECT_EQ(result, step.Result) << i << " " << action;
    }
  }
}

}  // namespace
