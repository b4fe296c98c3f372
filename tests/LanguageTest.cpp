/*
 * Checks how the program's language is chosen from the user's list, how numbered places in a text
 * are filled, and what translating gives with no translator installed.
 */
#include <gtest/gtest.h>

#include "Language.h"
#include "Translate.h"

namespace {

TEST(ProgramLanguage, TheFirstLanguageTheProgramHasDecides) {
  struct Case {
    std::vector<std::string> UiLanguages;
    std::string Expected;
  };
  // The part before "-" or "_" has to match as a whole: "en_GB" gives en, "enx" does not. A list
  // without a match, or an empty one, gives ru.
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

TEST(FormatText, ArgumentsGoWhereTheTextPutsThem) {
  EXPECT_EQ(FormatText("Файл «%1»: %2", {"a.fnt", "нет места"}), "Файл «a.fnt»: нет места");
  EXPECT_EQ(FormatText("%2 of %1", {"a", "b"}), "b of a");
  // A % with no digit after it and a number with no argument both stay as written.
  EXPECT_EQ(FormatText("100% %1 %3", {"x"}), "100% x %3");
  EXPECT_EQ(FormatText("%1", {"%2"}), "%2") << "arguments are not read again";
}

TEST(Translate, WithoutATranslatorTheTextStaysAsWritten) {
  EXPECT_STREQ(Translate("Context", "Выход").c_str(), "Выход");
}

}  // namespace
