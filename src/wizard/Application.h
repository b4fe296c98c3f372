#pragma once

#include <QApplication>

// The application object. An exception that still escapes an event handler
// goes to the one guard that shows failures, and the event loop goes on.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};
