/*
 * Checks that FormatText fills numbered marks in a single pass and that Translate returns its
 * source text when no translator is installed.
 */
#include <gtest/gtest.h>

#include "Translate.h"

namespace {

TEST(FormatText, ArgumentsGoWhereTheTextPutsThem) {
  EXPECT_EQ(FormatText("Файл «%1»: %2", {"a.fnt", "нет места"}), "Файл «a.fnt»: нет места");
  EXPECT_EQ(FormatText("%2 of %1", {"a", "b"}), "b of a");
  // A mark without an argument stays as written.
  EXPECT_EQ(FormatText("100% %1 %3", {"x"}), "100% x %3");
  EXPECT_EQ(FormatText("%1", {"%2"}), "%2") << "arguments are not read again";
}

TEST(Translate, WithoutATranslatorTheTextStaysAsWritten) {
  EXPECT_STREQ(Translate("Context", "Выход").c_str(), "Выход");
}

}  // namespace
