/*
 * Drives the font wizard through its widgets and checks what a user would meet: captions, the page
 * shown, enabled buttons, keys and the font file written. The tests share the fixture's window,
 * font file name and count of Closed signals. A typical test sets a range on the setup page, moves
 * on by clicks or keys, then reads the page shown or the bytes on disk. Dialogs need their answers
 * registered before the action that opens them. One parameterised suite repeats the Alt key check
 * in two languages.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QKeySequence>
#include <QMessageBox>
#include <QWindow>
#include <filesystem>
#include <set>

#include "Application.h"
#include "FontBytes.h"
#include "FontFill.h"
#include "Guard.h"
#include "Language.h"
#include "WizardUi.h"

namespace {

using Pages = TWizardUi;

TEST_F(Pages, SetupPageStartsWithItsDefaultsAndTabOrder) {
  EXPECT_EQ(Window.windowHandle()->title(), "Подготовка к созданию шрифта");
  // The file name is read from a wizard made here, while the other defaults come from the
  // fixture's window.
  TfrmWizard fresh{[this]() -> TSpooler& { return Spooler; }};
  EXPECT_EQ(Child<QLineEdit>(&fresh, "editFileName")->text(), "MyFont.fnt");
  EXPECT_EQ(Spin("seditFirstCode")->text(), "128");
  EXPECT_EQ(Spin("seditLastCode")->text(), "255");
  for (const char* box : {"cb1", "cb2", "cb3", "cb4", "cb5"}) {
    EXPECT_TRUE(Child<QCheckBox>(SetupPage(), box)->isChecked()) << box;
  }
  auto* next = Control<QPushButton>("bOk");
  EXPECT_TRUE(next->isEnabled());
  EXPECT_TRUE(next->isDefault());
  EXPECT_EQ(
      TabChain(Edit("editFileName"), SetupPage()),
      (std::vector<QString>{"editFileName", "seditFirstCode", "seditLastCode", "cb1", "cb5", "cb2",
                            "cb3", "cb4", "bOpen", "bFromFont", "bSend", "bExit", "bOk"}));
}

// The pages are made in the language given; the others expect the source language.
struct TLanguageFirst {
  explicit TLanguageFirst(const char* language) { UseLanguage(language); }
  // Russian is put back because the other tests compare Russian captions and messages.
  ~TLanguageFirst() { UseLanguage("ru"); }
};

// Bases are built in the order listed and destroyed in reverse, so the language is set before
// TWizardUi exists and goes back to Russian only after it is gone. With the last two bases
// swapped, the fixture would be built in the language left by the test before. GetParam can be
// called this early because gtest sets the parameter before it creates the test object.
class AltKeys : public ::testing::WithParamInterface<const char*>,
                public TLanguageFirst,
                public TWizardUi {
 protected:
  AltKeys() : TLanguageFirst(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Languages, AltKeys, ::testing::Values("ru", "en"));

// Each button and labelled field of a page has an Alt key of its own, in each language.
TEST_P(AltKeys, EveryButtonAndFieldHasOneOfItsOwn) {
  EXPECT_EQ(MnemonicFaults(SetupPage()), std::vector<QString>{});
  {
    TModalAnswers answers;
    // The handler must be in place before the click that opens the dialog. It checks the dialog
    // while it is open and then rejects it, so the setup page stays as it was.
    answers.When<TfrmFontFill>([](TfrmFontFill* dialog) {
      EXPECT_EQ(MnemonicFaults(dialog), std::vector<QString>{});
      dialog->reject();
    });
    Click("bFromFont");
  }
  Start(65, 66);
  EXPECT_EQ(MnemonicFaults(SymbolPage()), std::vector<QString>{});
  // The range 65 to 66 has two characters, so the first click leads to the second drawing page and
  // the next one to the final page.
  Click("bOk");
  Click("bOk");
  ASSERT_EQ(Shown(), "frmFinal");
  EXPECT_EQ(MnemonicFaults(FinalPage()), std::vector<QString>{});
}

TEST_F(Pages, EachHeaderBoxSetsItsCommandAlone) {
  // cb5 is the second box on the page and the second command of the header.
  const std::pair<const char*, bool HeaderOptions::*> boxes[] = {
      {"cb1", &HeaderOptions::SelectDraftMode},
      {"cb5", &HeaderOptions::CopyRomToRam},
      {"cb2", &HeaderOptions::SelectUserDefinedSet},
      {"cb3", &HeaderOptions::EnableUpperControlCodes},
      {"cb4", &HeaderOptions::DefineUserDefinedCharacters}};
  for (const auto& [box, flag] : boxes) {
    auto* check = Child<QCheckBox>(SetupPage(), box);
    check->setChecked(false);
    Start(65, 65);
    Key(Qt::Key_Return);
    ASSERT_EQ(Shown(), "frmFinal") << box;
    HeaderOptions options;
    options.*flag = false;
    // The range is 65 to 65, so the header is followed by both ends of it, "AA". The length
    // compared comes from the same options, so it follows the header when a command is left out.
    EXPECT_EQ(ReadFileBytes(FontFile).substr(0, HeaderBytes(options).size() + 2),
              HeaderBytes(options) + "AA")
        << box;
    // Two steps back, from the final page to the drawing page and from there to setup. Ticking the
    // box again leaves one box off in each round.
    Click("Button1");
    Click("Button1");
    check->setChecked(true);
  }
}

TEST_F(Pages, NextIsEnabledForANameAndAnOrderedRange) {
  auto* next = Control<QPushButton>("bOk");
  TypeInto(Edit("editFileName"), "");
  EXPECT_FALSE(next->isEnabled());
  TypeInto(Spin("seditFirstCode"), "40");
  EXPECT_FALSE(next->isEnabled()) << "a code change keeps an empty name disabled";
  TypeInto(Edit("editFileName"), "   ");
  EXPECT_TRUE(next->isEnabled()) << "blanks are a name";

  // Taken before the message appears, to show that the window does not grow or shrink when the
  // line is filled.
  const QSize size = Window.size();
  auto* why = Control<QLabel>("lRangeError");
  EXPECT_TRUE(why->text().isEmpty());
  Range(200, 100);
  EXPECT_FALSE(next->isEnabled());
  EXPECT_FALSE(Control("bFromFont")->isEnabled());
  EXPECT_EQ(why->text(), "Код первого символа больше кода последнего.") << "one line says why";
  EXPECT_EQ(Window.size(), size);
  // This makes the range 200 to 200: equal ends count as ordered.
  TypeInto(Spin("seditLastCode"), "200");
  EXPECT_TRUE(next->isEnabled());
  EXPECT_TRUE(why->text().isEmpty());
}

TEST_F(Pages, TypedCodesCountWithinTheRange) {
  struct Case {
    QString Typed;
    QString Value;
  };
  auto* last = Spin("seditLastCode");
  // Numbers above the range become 255 and those below it 32, even when the digits do not fit an
  // int. An empty field and a lone minus also end at 32. interpretText settles the typed text at
  // once, which a spin box otherwise does on Enter or when it loses the focus.
  for (const Case& c : {Case{"300", "255"}, Case{"99999999999999999999", "255"}, Case{"7", "32"},
                        Case{"-5", "32"}, Case{"", "32"}, Case{"-", "32"}, Case{"64", "64"}}) {
    TypeInto(last, c.Typed);
    last->interpretText();
    EXPECT_EQ(last->text(), c.Value) << c.Typed.toStdString();
  }
  TypeInto(last, "12x");
  // The x is refused while typing. 12 is below the range but still stands, since nothing has
  // settled the text yet.
  EXPECT_EQ(last->text(), "12") << "letters cannot be typed";
}

TEST_F(Pages, TypingThreeHundredAndEnterRunsAPassEndingAt255) {
  TypeInto(Spin("seditFirstCode"), "254");
  TypeInto(Spin("seditLastCode"), "300");
  // Enter arrives while the field still reads 300, so it has to be settled to 255 before the range
  // is used. The pass then has two pages, 254 and 255.
  QTest::keyClick(Spin("seditLastCode"), Qt::Key_Return);
  std::vector<QString> captions;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(Shown(), "frmSymbol");
    captions.push_back(Caption());
    Key(Qt::Key_Return);
  }
  EXPECT_EQ(captions, (std::vector<QString>{"Код: 254 \n\nСимвол: ■ \n(CP866)",
                                            "Код: 255 \n\nСимвол: неразрывный пробел \n(CP866)"}));
  ASSERT_EQ(Shown(), "frmFinal");
  Key(Qt::Key_Escape);
  const std::string file = ReadFileBytes(FontFile);
  ASSERT_EQ(file.size(), FontFileSize(2));
  // The two bytes before the first definition hold the first and last code.
  EXPECT_EQ(file.substr(FirstDefinition - 2, 2), Bytes({254, 255}));
  EXPECT_EQ(Closed.count(), 1);
}

TEST_F(Pages, WholePassWithTheDefaultsWritesTheFont) {
  // Kept to compare at the end: the same native id means that the pages changed inside one window.
  const WId window = Window.winId();
  QTest::keyClick(Edit("editFileName"), Qt::Key_Return);
  for (int code = 128; code <= 255; ++code) {
    // Checked before each key, so a skipped or repeated page stops the test at the code where it
    // happened.
    ASSERT_EQ(ShownCode(), code);
    Key(Qt::Key_Return);
  }
  ASSERT_EQ(Shown(), "frmFinal");
  EXPECT_EQ(Window.windowHandle()->title(), "Создание шрифта завершено");
  EXPECT_EQ(Window.winId(), window) << "one window throughout";
  Click("bOk");
  // A literal size for the 128 characters, independent of the FontFileSize helper.
  EXPECT_EQ(ReadFileBytes(FontFile).size(), 1554u);
  EXPECT_EQ(Closed.count(), 1);
  EXPECT_FALSE(Window.isVisible());
}

TEST_F(Pages, BackFromTheFirstDrawingPageKeepsTheSetupInputs) {
  Child<QCheckBox>(SetupPage(), "cb3")->setChecked(false);
  Start(65, 90);
  EXPECT_EQ(Window.windowHandle()->title(), "Прорисовка символа");
  Click("Button1");
  EXPECT_EQ(Shown(), "frmFileName");
  EXPECT_EQ(Closed.count(), 0);
  EXPECT_EQ(Edit("editFileName")->text().toStdString(), FontFile);
  EXPECT_EQ(Spin("seditFirstCode")->text(), "65");
  EXPECT_EQ(Spin("seditLastCode")->text(), "90");
  EXPECT_FALSE(Child<QCheckBox>(SetupPage(), "cb3")->isChecked());
  EXPECT_FALSE(std::filesystem::exists(FontFile));
}

TEST_F(Pages, DrawingPageKeys) {
  Start(65, 67);
  Key(Qt::Key_Return);  // Next: the focus starts on the grid, which leaves Enter to Next
  EXPECT_EQ(ShownCode(), 66);
  Control("Button1")->setFocus();
  Key(Qt::Key_Return);  // Enter presses the focused Back button
  EXPECT_EQ(ShownCode(), 65);
  Key(Qt::Key_Escape);  // Exit
  EXPECT_EQ(Closed.count(), 1);
  EXPECT_FALSE(std::filesystem::exists(FontFile));
}

TEST_F(Pages, FinalPageKeysAndCloseBox) {
  Start(65, 65);
  Click("bOk");
  ASSERT_EQ(Shown(), "frmFinal");
  Control("Button1")->setFocus();
  Key(Qt::Key_Return);  // Back
  EXPECT_EQ(Shown(), "frmSymbol");
  Click("bOk");
  Control<QLineEdit>("editSampleText")->setFocus();
  Key(Qt::Key_Return);
  EXPECT_EQ(Shown(), "frmFinal") << "Enter presses only a focused button";
  Window.close();  // the close box
  EXPECT_EQ(Closed.count(), 1);
}

TEST_F(Pages, EscOnTheFinalPageIsFinish) {
  Start(65, 65);
  Click("bOk");
  Key(Qt::Key_Escape);
  EXPECT_EQ(Closed.count(), 1);
}

TEST_F(Pages, ExitAndCloseBoxOnTheSetupPageEndTheProgram) {
  Key(Qt::Key_Escape);
  EXPECT_EQ(Closed.count(), 1);
  EXPECT_FALSE(Window.isVisible());
  // The fixture's window is closed by now, so the Exit button is tried on a second wizard with a
  // spy of its own.
  TfrmWizard other{[this]() -> TSpooler& { return Spooler; }};
  QSignalSpy otherClosed(&other, &TfrmWizard::Closed);
  other.show();
  Child<QPushButton>(&other, "bExit")->click();
  EXPECT_EQ(otherClosed.count(), 1);
}

TEST_F(Pages, FailedSaveIsShownAndTheLastDrawingPageStays) {
  Start(70, 70);
  // A directory where the file should go, after the check at the start.
  std::filesystem::create_directory(FontFile);
  QString message;
  TModalAnswers answers;
  answers.When<QMessageBox>(Accept(&message));
  Click("bOk");
  EXPECT_TRUE(message.contains(QString::fromStdString(FontFile))) << message.toStdString();
  EXPECT_EQ(Shown(), "frmSymbol");
  EXPECT_EQ(ShownCode(), 70);
  // After the failed save the page still works, and Exit ends the program as usual.
  Click("bExit");
  EXPECT_EQ(Closed.count(), 1);
}

// An object whose event handler fails, as a page's handler might.
class TFailingObject : public QObject {
 public:
  bool event(QEvent* e) override {
    // Only the User event throws; other events take the normal way.
    if (e->type() == QEvent::User) throw std::runtime_error("сбой обработчика");
    return QObject::event(e);
  }
};

TEST_F(Pages, FailuresEscapingHandlersAreShownAndTheProgramGoesOn) {
  QStringList messages;
  auto collect = [&](QMessageBox* box) {
    messages << box->text();
    box->accept();
  };
  TModalAnswers answers;
  // Registered twice, once for each of the two boxes expected.
  answers.When<QMessageBox>(collect).When<QMessageBox>(collect);

  TFailingObject failing;
  // Qt owns a posted event and deletes it after delivery, hence the new. It is delivered once
  // events are processed, during the wait below.
  QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
  RunGuarded([] { throw std::runtime_error("ошибка в обработчике"); });
  QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 2, 10000);
  // The test does not fix which failure is shown first, so the texts are sorted before they are
  // compared.
  messages.sort();
  EXPECT_EQ(messages, (QStringList{"ошибка в обработчике", "сбой обработчика"}));
  EXPECT_TRUE(Window.isVisible());
}

}  // namespace
