#pragma once

#include <QApplication>
#include <QString>

// The application object. An exception that still escapes an event handler
// goes to the one guard that shows failures, and the event loop goes on.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

// Makes the program and Qt's own dialogs speak a language ("ru" or "en"),
// in place of the one used so far.
void UseLanguage(const QString& language);

// Speaks the language that the user's UI languages ask for.
void UseSystemLanguage();
