#pragma once

#include <QString>
#include <string>
#include <vector>

// The language the program speaks ("ru" or "en"), from the user's UI
// languages in order of preference ("de-DE", "en", "C"...): English when the
// first of them that the program has is English, Russian otherwise.
std::string ProgramLanguage(const std::vector<std::string>& uiLanguages);

// Makes the program and Qt's own dialogs speak a language ("ru" or "en"),
// in place of the one used so far.
void UseLanguage(const QString& language);

// Speaks the language that the user's UI languages ask for.
void UseSystemLanguage();
