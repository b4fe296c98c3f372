#include "Application.h"

#include "Guard.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("dotfont");
  // Lets the desktop match the windows to the installed menu entry and its icon.
  setDesktopFileName(DOTFONT_APP_ID);
  // The window ends the program when its pass ends, not when it closes.
  setQuitOnLastWindowClosed(false);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  RunGuarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}
