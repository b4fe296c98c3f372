#include "Language.h"

std::string ProgramLanguage(const std::vector<std::string>& uiLanguages) {
  for (const std::string& tag : uiLanguages) {
    const std::string language = tag.substr(0, tag.find_first_of("-_"));
    if (language == "en") return "en";
    if (language == "ru") return "ru";
  }
  return "ru";
}
