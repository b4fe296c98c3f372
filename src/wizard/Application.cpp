#include "Application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <exception>
#include <string>
#include <vector>

#include "Language.h"
#include "Translate.h"

namespace {

// Called inside a catch block: shows what was caught.
void ShowCurrentException() {
  try {
    throw;
  } catch (const std::exception& e) {
    ShowErrorMessage(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowErrorMessage(QCoreApplication::translate("Application", "Неизвестная ошибка"));
  }
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("dotfont");
  // Lets the desktop match the windows to the installed menu entry and its icon.
  setDesktopFileName(DOTFONT_APP_ID);
  // The setup page ends the program when it closes; hiding it for a pass or
  // closing a modal page must not.
  setQuitOnLastWindowClosed(false);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowCurrentException();
    return false;
  }
}

void TApplication::RunGuarded(const std::function<void()>& handler) {
  // Handlers are called from inside the toolkit, which is not built to pass
  // exceptions on: catch them here rather than in notify().
  try {
    handler();
  } catch (...) {
    ShowCurrentException();
  }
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

void ShowErrorMessage(const QString& message) {
  QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), message);
}
