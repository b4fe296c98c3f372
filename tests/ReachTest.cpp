/*
 * Drives the wizard window with key presses and clicks and checks the shown code, the overview
 * list, the title, the window's place and the bytes of the saved font file. The tests share one
 * fixture, which adds lookups to the wizard helpers and needs an active window before any shortcut
 * is sent. A test usually sets a range first, moves or draws on the drawing page, then saves or
 * leaves. A way out with unsaved drawings meets a question, so its answer is queued before the key
 * that raises it.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>
#include <filesystem>

#include "FontBytes.h"
#include "SymbolOverview.h"
#include "WizardUi.h"

// Reaching any code of the range from the drawing page, saving on the way,
// and one window that stays where it is.

namespace {

class Reach : public TWizardUi {
 protected:
  Reach() {
    // Shortcuts work in the active window.
    Window.activateWindow();
    // Activation is asynchronous, so keys sent before it completes could be lost. The check is an
    // EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Window));
  }

  TSymbolOverview* Overview() const { return Child<TSymbolOverview>(SymbolPage(), "listSymbols"); }
  // The native window's title has the modified mark filled in, while windowTitle() would keep a
  // [*] placeholder as written. The handle is null until the native window exists.
  QString Title() const { return Window.windowHandle()->title(); }
  // Global coordinates make both a moved window and a button shifted within its page show up as a
  // difference.
  QPoint NextAt() const {
    auto* next = Control<QPushButton>("bOk");
    return next->mapToGlobal(next->rect().center());
  }
};

TEST_F(Reach, OverviewClicksAndKeysGoToACodeAndThePassGoesOnFromThere) {
  Start(128, 255);
  std::vector<int> shown;
  const auto step = [&](const std::function<void()>& act) {
    // The code is recorded before the action runs, so an entry is the result of the step before
    // it: the first is the starting 128, and the 129 reached by Button1 is recorded by the step
    // that presses Escape.
    shown.push_back(ShownCode());
    EXPECT_EQ(Overview()->FirstCode() + Overview()->currentRow(), ShownCode())
        << "the overview marks the code shown";
    EXPECT_TRUE(Control("imageSymbol")->hasFocus()) << "the grid has the focus";
    act();
  };
  const QSize size = Window.size();
  step([&] { GoTo(160); });
  step([&] { Key(Qt::Key_PageDown); });
  step([&] { Key(Qt::Key_PageUp); });
  step([&] { Key(Qt::Key_End, Qt::ControlModifier); });
  step([&] {
    Key(Qt::Key_PageDown);  // nothing after the last code
    EXPECT_EQ(ShownCode(), 255);
    EXPECT_EQ(Window.size(), size) << "one size for every code";
    Key(Qt::Key_Home, Qt::ControlModifier);
  });
  step([&] {
    Key(Qt::Key_PageUp);  // nothing before the first
    EXPECT_EQ(Shown(), "frmSymbol");
    // Enter on the focused item of the overview.
    Overview()->setFocus();
    // Rows count from the first code, so row 2 is 128 + 2 = 130.
    Overview()->setCurrentRow(2);
    Key(Qt::Key_Return);
  });
  step([&] { Click("Button1"); });  // Back: 129
  step([&] { Key(Qt::Key_Escape); });
  EXPECT_EQ(shown, (std::vector<int>{128, 160, 161, 160, 255, 128, 130, 129}));
  EXPECT_EQ(Closed.count(), 1);
}

TEST_F(Reach, NextOnTheLastCodeReachedByAJumpSavesAndEnds) {
  Start(128, 255);
  GoTo(254);
  Key(Qt::Key_Space);
  // Two presses are needed: the first goes from 254 to 255, the second from the last code to the
  // final page.
  Key(Qt::Key_Return);
  Key(Qt::Key_Return);
  ASSERT_EQ(Shown(), "frmFinal");
  Click("bOk");
  const std::string file = ReadFileBytes(FontFile);
  // After the 16 bytes come two for the first and last code, then 12 for each of the 128 codes,
  // blank ones included: 1554 in all. Code 254 is definition 254 - 128 = 126, so it starts at 18 +
  // 126 * 12 = 1530.
  ASSERT_EQ(file.size(), 16u + 2 + 128 * 12);
  EXPECT_EQ(file.substr(18 + 126 * 12, 2), Bytes({0x04, 0x80})) << "254's top-left dot";
}

TEST_F(Reach, TheOverviewIsAnAccessibleListOfEveryCode) {
  Start(128, 255);
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Overview());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::List);
  EXPECT_EQ(list->childCount(), 128);
  EXPECT_EQ(list->child(32)->text(QAccessible::Name), "160 а");
  EXPECT_EQ(list->child(0)->text(QAccessible::Name), "128 А");
  EXPECT_EQ(list->child(127)->text(QAccessible::Name), "255 неразрывный пробел");
  // Drawing shows in the overview at once.
  const QImage before = Overview()->grab().toImage();
  Key(Qt::Key_Space);
  EXPECT_NE(Overview()->grab().toImage(), before);
  TModalAnswers answers;
  // The dot just drawn is unsaved, so Escape asks about it.
  answers.When<QMessageBox>(Answer("Нет"));
  Key(Qt::Key_Escape);
}

TEST_F(Reach, CodesLeftToThePrinterLookApartInTheOverview) {
  TSymbolList symbols;
  // One range holds the three cases to tell apart: 129 is drawn, 130 is left to the printer, and
  // 128 and 131 are both blank.
  symbols.Build(128, 131);
  symbols.ForCode(129).Dots[0][0] = 1;
  symbols.ForCode(130).LeftToPrinter = true;
  WriteDownloadFile(FontFile, {}, 128, 131, symbols);
  Window.OpenFontFile(FontFile);
  Click("bOk");
  auto picture = [this](int code) {
    // Comparing the icon alone keeps the row's text and the highlight of the current row out of
    // it; otherwise two blank codes would differ.
    return Overview()->item(code - 128)->icon().pixmap(QSize(25, 33)).toImage();
  };
  EXPECT_NE(picture(130), picture(131));
  EXPECT_NE(picture(130), picture(128));
  EXPECT_EQ(picture(128), picture(131)) << "blank codes to draw look alike";
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Overview());
  EXPECT_EQ(list->child(2)->text(QAccessible::Description), "оставлен принтеру");
  EXPECT_EQ(list->child(3)->text(QAccessible::Description), "");
}

TEST_F(Reach, CtrlGTakesACodeOrACharacterAndRefusesTheRest) {
  Start(128, 255);
  QStringList messages;
  // Enters the text in the Ctrl+G dialog and returns the code shown afterwards. Answers are queued
  // before the key press because the dialogs open while it is handled.
  auto ask = [&](const QString& text) {
    TModalAnswers answers;
    answers.When<QInputDialog>([text](QInputDialog* dialog) {
      EXPECT_EQ(dialog->windowTitle(), "К символу");
      dialog->setTextValue(text);
      dialog->accept();
    });
    // These two texts are accepted and bring no message box, so no answer is queued for one.
    if (text == "160" || text == "б") {
      Key(Qt::Key_G, Qt::ControlModifier);
      return ShownCode();
    }
    answers.When<QMessageBox>([&](QMessageBox* box) {
      messages << box->text();
      box->accept();
    });
    Key(Qt::Key_G, Qt::ControlModifier);
    return ShownCode();
  };
  EXPECT_EQ(ask("160"), 160);
  EXPECT_EQ(ask("б"), 161);
  // A refused text leaves the page where the last accepted one put it, at 161.
  EXPECT_EQ(ask("300"), 161);
  EXPECT_EQ(ask("A"), 161);  // Latin A is 65
  EXPECT_EQ(ask("12x"), 161);
  {
    TModalAnswers answers;
    answers.When<QInputDialog>([](QInputDialog* dialog) { dialog->reject(); });
    Key(Qt::Key_G, Qt::ControlModifier);
  }
  // Cancelling also stays at 161 and adds no message, so the list below holds only the three
  // refusals.
  EXPECT_EQ(ShownCode(), 161);
  EXPECT_EQ(messages,
            (QStringList{"Кода 300 нет в диапазоне 128–255.", "Кода 65 нет в диапазоне 128–255.",
                         "«12x» не код и не символ CP866."}));
}

TEST_F(Reach, SpaceDrawsAtOnceAndEnterStillMeansNext) {
  Start(65, 66);
  Key(Qt::Key_Space);  // the cursor's dot, column 1 of row 8
  Key(Qt::Key_Right);  // the cursor moves, not the focus
  Key(Qt::Key_Space);
  EXPECT_TRUE(Control("imageSymbol")->hasFocus());
  Key(Qt::Key_Return);
  EXPECT_EQ(ShownCode(), 66);
  EXPECT_TRUE(Control("imageSymbol")->hasFocus());
  Key(Qt::Key_Return);
  Click("bOk");
  // The byte before the columns comes first, then columns 1 and 2, each with only its top dot, row
  // 8, set as 0x80.
  EXPECT_EQ(ReadFileBytes(FontFile).substr(FirstDefinition, 3), Bytes({0x04, 0x80, 0x80}));
}

TEST_F(Reach, CtrlSSavesTheWholeRangeAndStaysAndTheTitleShowsUnsavedDrawings) {
  Start(65, 67);
  EXPECT_EQ(Title(), "Прорисовка символа");
  Key(Qt::Key_Space);
  EXPECT_EQ(Title(), "Прорисовка символа*");
  Key(Qt::Key_PageDown);
  EXPECT_EQ(Title(), "Прорисовка символа*") << "any unsaved drawing counts";
  EXPECT_FALSE(std::filesystem::exists(FontFile));
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ShownCode(), 66);
  EXPECT_EQ(Title(), "Прорисовка символа");
  EXPECT_EQ(Control<QLabel>("lStatus")->accessibleName(),
            "Сохранено: " + QString::fromStdString(FontFile));
  const std::string file = ReadFileBytes(FontFile);
  // All three codes are written, 3 * 12 = 36 bytes, though only 65 was drawn and 66 is on screen.
  ASSERT_EQ(file.size(), 16u + 2 + 36);
  EXPECT_EQ(file.substr(18, 2), Bytes({0x04, 0x80}));
  Key(Qt::Key_Escape);  // saved: leaving asks nothing
  EXPECT_EQ(Closed.count(), 1);
}

TEST_F(Reach, AFolderThatDoesNotExistIsRefusedBeforeTheFirstDrawingPage) {
  const std::string name = (Dir.Path / "missing" / "MyFont.fnt").string();
  Edit("editFileName")->setText(QString::fromStdString(name));
  const QString message = MessageShownBy([this] { Click("bOk"); });
  EXPECT_EQ(message, QString::fromStdString("Не удалось сохранить файл шрифта «" + name +
                                            "»: " + std::strerror(ENOENT)));
  EXPECT_EQ(Shown(), "frmFileName");
  // The refusal must not create the missing folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(Dir.Path / "missing"));
  EXPECT_EQ(Closed.count(), 0);
}

TEST_F(Reach, OneWindowStaysWhereItIs) {
  // The window starts centred.
  const QRect screen = Window.screen()->availableGeometry();
  // QRect::center() rounds to whole pixels, so a pixel of difference on each axis is allowed.
  EXPECT_LE((Window.frameGeometry().center() - screen.center()).manhattanLength(), 2);
  // The user moves it, where every page fits on the test's small screen.
  Window.move(screen.topLeft() + QPoint(20, 15));
  const QPoint place = Window.pos();
  Range(65, 67);
  Click("bOk");
  // On the drawing page Next stays under the pointer from code to code.
  const QPoint next = NextAt();
  // From 65, three clicks on Next pass 66 and 67 to the final page; four on Back return through
  // 67, 66 and 65 to the setup page. Place and button are checked before each click, so the last
  // arrival is checked after the loop.
  for (const char* button : {"bOk", "bOk", "bOk", "Button1", "Button1", "Button1", "Button1"}) {
    EXPECT_EQ(Window.pos(), place) << Shown().toStdString();
    if (Shown() == "frmSymbol") {
      EXPECT_EQ(NextAt(), next) << ShownCode();
    }
    Click(button);
  }
  EXPECT_EQ(Shown(), "frmFileName");
  EXPECT_EQ(Window.pos(), place);
}

// A wider page that would leave the screen moves the window back onto it.
TEST_F(Reach, AWiderPageStaysOnTheScreen) {
  // QRect::right() is left + width - 1, hence the + 1 below: on a screen spanning 0 to 799, a
  // frame 300 wide goes to x = 500 and covers 500 to 799.
  const QRect screen = Window.screen()->availableGeometry();
  // The setup page, narrower than the drawing page, at the screen's right edge.
  Window.move(screen.right() - Window.frameGeometry().width() + 1, screen.top() + 15);
  Range(65, 67);
  Click("bOk");
  ASSERT_EQ(Shown(), "frmSymbol");
  EXPECT_LE(Window.frameGeometry().right(), screen.right());
  // Guards against a correction that pushes the window past the opposite edge.
  EXPECT_GE(Window.frameGeometry().left(), screen.left());
}

}  // namespace
