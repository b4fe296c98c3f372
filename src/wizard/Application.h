#pragma once

#include <QApplication>
#include <QString>
#include <functional>

// The application object: the one place where a failure of an event handler
// is shown to the user, after which the event loop goes on.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Runs a page's event handler; what it raises is shown, not propagated.
  static void RunGuarded(const std::function<void()>& handler);
};

// Makes the program and Qt's own dialogs speak a language ("ru" or "en"),
// in place of the one used so far.
void UseLanguage(const QString& language);

// Speaks the language that the user's UI languages ask for.
void UseSystemLanguage();

// Shows a failure message in a message box over the active window.
void ShowErrorMessage(const QString& message);
