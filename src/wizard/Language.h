#pragma once

#include <string>
#include <vector>

// The language the program speaks ("ru" or "en"), from the user's UI
// languages in order of preference ("de-DE", "en", "C"...): English when the
// first of them that the program has is English, Russian otherwise.
std::string ProgramLanguage(const std::vector<std::string>& uiLanguages);
