#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <memory>

#include "Application.h"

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

}  // namespace
