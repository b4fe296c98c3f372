/*
 * Switches the program's language and checks that the texts on screen follow, both Qt's own and
 * the program's. Each test builds its widgets after UseLanguage, so it sees the texts a new window
 * gets. The language is shared by the whole process, which is why the fixture sets it back when a
 * test ends.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <memory>

#include <QWindow>

#include "Application.h"
#include "Guard.h"
#include "Language.h"
#include "WizardUi.h"

namespace {

// The texts of a line edit's context menu, which Qt itself writes.
QStringList ContextMenuTexts() {
  QLineEdit edit("text");
  const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    // The shortcut follows a tab.
    if (!action->isSeparator()) texts << action->text().section('\t', 0, 0);
  }
  return texts;
}

class Language : public ::testing::Test {
 protected:
  // The other tests expect the source language.
  ~Language() override { UseLanguage("ru"); }
};

TEST_F(Language, QtsOwnTextsSpeakTheProgramsLanguage) {
  UseLanguage("ru");
  EXPECT_TRUE(ContextMenuTexts().contains("&Отменить действие"))
      << ContextMenuTexts().join(", ").toStdString();
  UseLanguage("en");
  EXPECT_TRUE(ContextMenuTexts().contains("&Undo")) << ContextMenuTexts().join(", ").toStdString();
}

struct TLanguageCase {
  const char* Language;
  const char* Title;
  const char* Next;
  const char* NotAFont;  // %1: the file's name
};

// GoogleTest finds this by its name and prints a failed case by its language.
void PrintTo(const TLanguageCase& c, std::ostream* os) { *os << c.Language; }

// Takes the reset of the language from the fixture and adds the cases as parameters.
class PagesSpeak : public Language, public ::testing::WithParamInterface<TLanguageCase> {};

TEST_P(PagesSpeak, TheirLanguage) {
  const TLanguageCase& c = GetParam();
  UseLanguage(c.Language);
  TTempDir dir;
  TFakeSpooler spooler;
  // The window gets its spooler through this function, so the test works with the fake one.
  TfrmWizard window([&]() -> TSpooler& { return spooler; });
  window.show();
  EXPECT_EQ(window.windowHandle()->title(), QString(c.Title));
  EXPECT_EQ(Child<QPushButton>(Child<QWidget>(&window, "frmFileName"), "bOk")->text(),
            QString(c.Next));
  // A message built in the plain C++ code, its pattern translated.
  const std::string junk = dir / "junk.fnt";
  // ESC @ is no command of a font file, so reading fails at byte 0.
  WriteFileBytes(junk, "\x1B@");
  // The file's name goes into the pattern after translation, so the whole message can be compared.
  EXPECT_EQ(MessageShownBy([&] { RunGuarded([&] { window.OpenFontFile(junk); }); }),
            QString(c.NotAFont).arg(QString::fromStdString(junk)));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PagesSpeak,
    ::testing::Values(
        TLanguageCase{"ru", "Подготовка к созданию шрифта", "&Далее >>",
                      "Файл «%1» не является файлом шрифта: неизвестная команда в байте 0"},
        TLanguageCase{"en", "Preparing the font", "&Next >>",
                      "The file \"%1\" is not a font file: unknown command at byte 0"}),
    [](const auto& info) { return std::string(info.param.Language); });

}  // namespace
