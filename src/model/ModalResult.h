#pragma once

#include <functional>

// Results a page hands back from its modal run.
// mrGoTo: the drawing page asks for another code, which it names.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7, mrGoTo = 100 };

// Runs one event handler so that a failure it raises is reported to the
// user in one place instead of escaping into the toolkit.
using THandlerGuard = std::function<void(const std::function<void()>& handler)>;

inline void RunHandler(const THandlerGuard& guard, const std::function<void()>& handler) {
  if (guard) {
    guard(handler);
  } else {
    handler();
  }
}
