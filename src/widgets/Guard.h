#pragma once

#include <QString>
#include <type_traits>
#include <utility>

// The one route by which a failure reaches the user: a message box over the
// active window, after which the event loop goes on.
void ShowErrorMessage(const QString& message);

// Shows the exception being handled; only inside a catch block.
void ShowCaughtException();

// Runs an event handler and shows what it raises. Qt's widgets are built
// without exceptions: nothing may unwind through them, so every handler that
// can fail runs through here, where the toolkit calls into the program.
template <typename THandler>
void RunGuarded(THandler&& handler) {
  try {
    handler();
  } catch (...) {
    ShowCaughtException();
  }
}

// A slot that runs `handler` guarded, with the signal's arguments if it takes them.
template <typename THandler>
auto Guarded(THandler handler) {
  return [handler = std::move(handler)](auto&&... args) {
    RunGuarded([&] {
      if constexpr (std::is_invocable_v<const THandler&, decltype(args)...>) {
        handler(std::forward<decltype(args)>(args)...);
      } else {
        handler();
      }
    });
  };
}
