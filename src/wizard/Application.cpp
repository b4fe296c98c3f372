#include "Application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <string>
#include <vector>

#include "Guard.h"
#include "Language.h"
#include "Translate.h"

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

void UseLanguage(const QString& language) {
  SetTranslator([](const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
  });
  // Russian is the source language: it needs only Qt's own texts.
  static QTranslator program;
  static QTranslator qt;
  for (QTranslator* translator : {&program, &qt}) QCoreApplication::removeTranslator(translator);
  if (program.load(":/i18n/dotfont_" + language)) QCoreApplication::installTranslator(&program);
  if (qt.load("qtbase_" + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&qt);
  }
}

void UseSystemLanguage() {
  std::vector<std::string> uiLanguages;
  for (const QString& tag : QLocale::system().uiLanguages())
    uiLanguages.push_back(tag.toStdString());
  UseLanguage(QString::fromStdString(ProgramLanguage(uiLanguages)));
}
