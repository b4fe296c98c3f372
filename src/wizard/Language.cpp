/*
 * Chooses English or Russian from the user's language tags and swaps the installed Qt translators
 * to match.
 */
#include "Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "Translate.h"

std::string ProgramLanguage(const std::vector<std::string>& uiLanguages) {
  for (const std::string& tag : uiLanguages) {
    // Cuts the tag at the first hyphen or underscore: "en-US" and "en_GB" both give "en". A tag
    // with neither is kept whole.
    const std::string language = tag.substr(0, tag.find_first_of("-_"));
    if (language == "en") return "en";
    if (language == "ru") return "ru";
  }
  return "ru";
}

void UseLanguage(const QString& language) {
  SetTranslator([](const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
  });
  // Russian is the source language: it needs only Qt's own texts.
  static QTranslator program;
  static QTranslator qt;
  // The two translators are static and reused, so both come out before loading; one whose file
  // fails to load then stays out.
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
