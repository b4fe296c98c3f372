/*
 * Runs ProgramLanguage over a table of desktop language lists, including tags with regions, lists
 * with no known language and an empty list.
 */
#include <gtest/gtest.h>

#include "Language.h"

namespace {

TEST(ProgramLanguage, TheFirstLanguageTheProgramHasDecides) {
  struct Case {
    std::vector<std::string> UiLanguages;
    std::string Expected;
  };
  // "enx" expects "ru", so a tag that merely begins with "en" must not count as English.
  const Case cases[] = {
      {{"ru-RU", "ru-Cyrl-RU", "ru"}, "ru"},
      {{"en-US", "en-Latn-US", "en"}, "en"},
      {{"en_GB"}, "en"},
      {{"de", "de-DE", "en", "en-US"}, "en"},  // German first, which the program lacks
      {{"uk-UA", "ru-RU", "en-US"}, "ru"},
      {{"C"}, "ru"},  // the C and POSIX locales
      {{}, "ru"},
      {{"enx", "fr"}, "ru"},
  };
  for (const Case& c : cases) {
    std::string tags;
    for (const auto& tag : c.UiLanguages) tags += tag + " ";
    EXPECT_EQ(ProgramLanguage(c.UiLanguages), c.Expected) << tags;
  }
}

}  // namespace
