/*
 * Drives the wizard's pages to check characters left to the printer: the check box, the grid's
 * colour and input, and undo must agree, a font with nothing of its own is refused, and a gap
 * between a file's blocks opens as ticked codes. Steps act through clicks and keys on one window,
 * so each builds on the state left by the one before.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMessageBox>
#include <QScrollArea>

#include "DotColours.h"
#include "DotGrid.h"
#include "FontReader.h"
#include "TestLine.h"
#include "WizardUi.h"

namespace {

// Matches the exact Russian caption among the actions attached to the grid, so a test reaches a
// command without opening a menu.
QAction* MenuAction(QWidget* grid, const QString& text) {
  for (QAction* action : grid->actions()) {
    if (action->text() == text) return action;
  }
  ADD_FAILURE() << "no command " << text.toStdString();
  return nullptr;
}

using LeftToPrinterPage = TWizardUi;

TEST_F(LeftToPrinterPage, GreysTheGridTakesNoInputAndGoesThroughUndo) {
  // Shortcuts need the window active.
  Window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
  Start(65, 65);
  auto* grid = Control<TDotGrid>("imageSymbol");
  auto* box = Control<QCheckBox>("cbLeftToPrinter");
  auto* caption = Control("lLeftToPrinter");
  QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(30, 10));  // (3, 8)
  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(caption->isVisible());
  // How the grid shows the dot drawn: red while it is ours, grey while the printer keeps it.
  const auto shown = [grid] {
    return grid->grab().toImage().pixelColor(TDotGrid::DotBox(3, 8).center());
  };
  EXPECT_EQ(shown(), clRed);

  box->click();
  EXPECT_TRUE(MenuAction(grid, "Оставить символ принтера")->isChecked());
  EXPECT_FALSE(MenuAction(grid, "Очистить символ")->isEnabled());
  EXPECT_TRUE(caption->isVisible());
  EXPECT_EQ(shown(), LeftToPrinterColor);

  // No input: clicks, Space and the drawing commands change nothing.
  QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(10, 150));
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Space);
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(shown(), LeftToPrinterColor);
  // The drawn dot survives under the grey, which is why clearing the check box later shows it red
  // again.
  EXPECT_EQ(grid->Dots(), Dots({{3, 8}}));

  // The tick must be the latest undo entry: had an ignored click or key been recorded, this would
  // take that back and leave the box checked.
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(shown(), clRed);
  QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(shown(), LeftToPrinterColor);

  // The menu's command is the check box's.
  MenuAction(grid, "Оставить символ принтера")->trigger();
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(shown(), clRed);
  box->click();
  QString question;
  TModalAnswers answers;
  // Queued before the click, because the question is modal and bExit's click does not return until
  // it is answered.
  answers.When<QMessageBox>(Answer("Нет", &question));
  Click("bExit");
  EXPECT_EQ(question, "Сохранить изменения в файле «" + QString::fromStdString(FontFile) + "»?");
}

TEST_F(LeftToPrinterPage, NothingDrawnIsNotSaved) {
  Start(65, 66);
  Click("cbLeftToPrinter");
  // Moves from 65 to 66, so the next tick leaves the whole range without a character to save.
  Click("bOk");
  Click("cbLeftToPrinter");
  const QString error = MessageShownBy([this] { Click("bOk"); });
  EXPECT_EQ(error,
            "Шрифт не сохранен: все символы с кодами 65–66 оставлены принтеру, и файлу нечего "
            "описать. Нарисуйте хотя бы один символ.");
  EXPECT_TRUE(Control<QCheckBox>("cbLeftToPrinter")->isChecked()) << "still on the last character";
  EXPECT_EQ(ShownCode(), 66);
  QString question;
  TModalAnswers answers;
  answers.When<QMessageBox>(Answer("Нет", &question));
  Click("bExit");
  EXPECT_FALSE(question.isEmpty());
  EXPECT_FALSE(std::filesystem::exists(FontFile));
}

// A file with two blocks opens with the codes between them left to the printer.
TEST_F(LeftToPrinterPage, OpeningAFileBringsBackTheCodesLeftToThePrinter) {
  TSymbolList symbols;
  symbols.Build(65, 70);
  symbols.ForCode(66).Dots[0][0] = 1;
  // Leaving out 67 and 68 splits the range 65–70 into the blocks 65–66 and 69–70.
  symbols.ForCode(67).LeftToPrinter = true;
  symbols.ForCode(68).LeftToPrinter = true;
  WriteDownloadFile(FontFile, {}, 65, 70, symbols);

  Window.OpenFontFile(FontFile);
  EXPECT_EQ(Spin("seditFirstCode")->text(), "65");
  EXPECT_EQ(Spin("seditLastCode")->text(), "70");
  EXPECT_FALSE(Window.isWindowModified());
  Click("bOk");
  for (int code = 65; code <= 70; ++code) {
    // Codes 65, 69 and 70 are blank yet unticked: an empty character in a block still belongs to
    // the font.
    EXPECT_EQ(Control<QCheckBox>("cbLeftToPrinter")->isChecked(), code == 67 || code == 68) << code;
    EXPECT_EQ(Control<TDotGrid>("imageSymbol")->IsSet(1, 1), code == 66) << code;
    // Return steps to the next code; after 70, the sixth press leads to the final page.
    Key(Qt::Key_Return);
  }
  EXPECT_EQ(Shown(), "frmFinal");
}

}  // namespace
