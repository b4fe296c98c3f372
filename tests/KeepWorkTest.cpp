/*
 * Drives the wizard window from page to page as a user would and checks that drawn dots are
 * neither lost nor written to the wrong place. A test fills the setup page, draws on the character
 * pages, answers modal questions through a scoped TModalAnswers, then looks at the window or at
 * the bytes on disk. With the range 65..66, bOk leads from the setup page to 65, to 66, to the
 * final page and out, while Button1 leads back one page. The font file is already on disk when the
 * final page shows.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMessageBox>
#include <filesystem>

#include "FontBytes.h"
#include "FontFile.h"
#include "FontFill.h"
#include "Guard.h"
#include "WizardUi.h"

// Drawings survive: a font is opened from its file, kept across passes, and
// not thrown away without a question.

namespace {

class KeepWork : public TWizardUi {
 protected:
  // A font of codes 65..66 with the top-left dot of "A" set and no ESC 6.
  std::string SavedFont() {
    const std::string name = Dir / "saved.fnt";
    TSymbolList symbols;
    symbols.Build(65, 66);
    // Dots is indexed from zero, column first, so [0][7] is the dot that ClickDot and DotShown
    // call (1, 8).
    symbols.ForCode(65).Dots[0][7] = 1;
    HeaderOptions options;
    // Differs from what the setup page starts with (cb3 checked), so a test can tell that the
    // option came from the file.
    options.EnableUpperControlCodes = false;
    WriteDownloadFile(name, options, 65, 66, symbols);
    return name;
  }

  void ClickDot(int col, int row) const {
    // The boxes of neighbouring columns overlap by half, so the click goes to the centre, which
    // belongs to this dot alone.
    QTest::mouseClick(Control("imageSymbol"), Qt::LeftButton, Qt::NoModifier,
                      TDotGrid::DotBox(col, row).center());
  }
  // Whether the drawing page shows dot (col, row) set.
  bool DotShown(int col, int row) const {
    return Child<TDotGrid>(SymbolPage(), "imageSymbol")->IsSet(col, row);
  }
  void Open(const std::string& fileName) {
    // Goes past the button and its file dialog. FileThatIsNoFontIsRefusedAndChangesNothing relies
    // on a refused file ending in a message here.
    RunGuarded([&] { Window.OpenFontFile(fileName); });
  }
  QString SaveQuestion() const {
    // Names the file the wizard would save to, not the one being opened, so it fits only while the
    // setup page still holds FontFile.
    return "Сохранить изменения в файле «" + QString::fromStdString(FontFile) + "»?";
  }
};

TEST_F(KeepWork, OpenedFontSetsThePageAndThePassDrawsOnIt) {
  const std::string saved = SavedFont();
  const std::string original = ReadFileBytes(saved);
  TModalAnswers answers;
  // The answer is registered before the click, because the dialog holds up Click until it is
  // closed.
  answers.When<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->nameFilters(), (QStringList{"Файлы шрифта (*.fnt)", "Все файлы (*)"}));
    dialog->selectFile(QString::fromStdString(saved));
    // QFileDialog makes accept() protected; through the QDialog base it is public, and the virtual
    // call still runs the file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();
  });
  Click("bOpen");

  EXPECT_EQ(Window.focusWidget(), Control("bOk")) << "Enter goes on to draw";
  EXPECT_EQ(Edit("editFileName")->text().toStdString(), saved);
  EXPECT_EQ(Spin("seditFirstCode")->text(), "65");
  EXPECT_EQ(Spin("seditLastCode")->text(), "66");
  EXPECT_FALSE(Child<QCheckBox>(SetupPage(), "cb3")->isChecked());
  for (const char* box : {"cb1", "cb5", "cb2", "cb4"}) {
    EXPECT_TRUE(Child<QCheckBox>(SetupPage(), box)->isChecked()) << box;
  }

  Click("bOk");
  EXPECT_TRUE(DotShown(1, 8)) << "the opened drawing";
  // These clicks pass 65, then 66, then leave the final page, which closes the window.
  Click("bOk");
  Click("bOk");
  Click("bOk");
  EXPECT_EQ(ReadFileBytes(saved), original) << "written again byte for byte";
  EXPECT_EQ(Closed.count(), 1);
}

TEST_F(KeepWork, FileThatIsNoFontIsRefusedAndChangesNothing) {
  const std::string bad = Dir / "notes.txt";
  WriteFileBytes(bad, "просто текст");
  // A range set by hand, so that a refused file resetting the page or filling in its own codes
  // would show.
  Range(70, 80);
  const QString message = MessageShownBy([&] { Open(bad); });
  EXPECT_TRUE(message.contains(QString::fromStdString(bad))) << message.toStdString();
  EXPECT_EQ(Edit("editFileName")->text().toStdString(), FontFile);
  EXPECT_EQ(Spin("seditFirstCode")->text(), "70");
  EXPECT_EQ(Spin("seditLastCode")->text(), "80");
  EXPECT_TRUE(Child<QCheckBox>(SetupPage(), "cb3")->isChecked());
}

TEST_F(KeepWork, NameThatIsNoUtf8IsOpenedAndSavedByteForByte) {
  // "Пр.fnt" in CP1251, as names from older systems come.
  const std::string name = Dir / "\xcf\xf0.fnt";
  // SavedFont has written the file by the time it is renamed, so only the name is unusual and the
  // content is a valid font.
  std::filesystem::rename(SavedFont(), name);
  const std::string original = ReadFileBytes(name);
  Open(name);
  // Neither byte is valid UTF-8, so each shows as one replacement character. That text can't be
  // turned back into the name, so the wizard has to keep the original bytes.
  EXPECT_EQ(Edit("editFileName")->text(), QString::fromStdString(Dir / "") +
                                              QChar::ReplacementCharacter +
                                              QChar::ReplacementCharacter + ".fnt");

  Click("bOk");
  ClickDot(6, 1);
  Click("bOk");
  Click("bOk");
  Click("bOk");
  std::vector<std::string> entries;
  for (const auto& e : std::filesystem::directory_iterator(Dir.Path))
    entries.push_back(e.path().filename().string());
  // A save under the displayed text would leave a second entry here.
  EXPECT_EQ(entries, std::vector<std::string>{"\xcf\xf0.fnt"});
  // The dot at (6, 1) changed the content, which proves that the save reached this file.
  EXPECT_NE(ReadFileBytes(name), original);
}

TEST_F(KeepWork, AnEditedNameIsWhatTheUserTyped) {
  const std::string name = Dir / "\xcf\xf0.fnt";
  std::filesystem::rename(SavedFont(), name);
  Open(name);
  // Once the text is edited, it takes over from the bytes kept since opening.
  Edit("editFileName")->setText(QString::fromStdString(Dir / "Пр.fnt"));
  Click("bOk");
  Click("bOk");
  // The third click reaches the final page; the file is there without a fourth.
  Click("bOk");
  EXPECT_TRUE(std::filesystem::exists(Dir / "Пр.fnt"));
}

TEST_F(KeepWork, OpeningOverUnsavedDrawingsAsksFirst) {
  const std::string saved = SavedFont();
  Start(70, 71);
  ClickDot(6, 1);
  Click("Button1");

  // The answers live inside the lambda, so each call meets just its own reply, and the question is
  // checked each time.
  auto open = [&](const char* answer) {
    QString question;
    TModalAnswers answers;
    answers.When<QMessageBox>(Answer(answer, &question));
    Open(saved);
    EXPECT_EQ(question, SaveQuestion());
  };
  // Cancelling comes first because it keeps the drawing, which the second call needs in order to
  // be asked again.
  open("Отмена");
  EXPECT_EQ(Spin("seditFirstCode")->text(), "70");
  Click("bOk");
  EXPECT_TRUE(DotShown(6, 1)) << "the drawing stays";
  Click("Button1");

  open("Нет");
  EXPECT_EQ(Spin("seditFirstCode")->text(), "65");
  EXPECT_FALSE(Window.isWindowModified());
  Click("bOk");
  EXPECT_TRUE(DotShown(1, 8)) << "the opened drawing";
  EXPECT_FALSE(std::filesystem::exists(FontFile)) << "nothing was saved";
}

TEST_F(KeepWork, DrawingsSurviveGoingBackToTheSetupPage) {
  Start(65, 66);
  ClickDot(1, 8);
  Click("Button1");
  Click("bOk");  // and forward again
  EXPECT_TRUE(DotShown(1, 8)) << "kept across passes";
  Click("bOk");
  Click("bOk");
  Click("bOk");
  // The byte after the first one holds column 1, with row 8 in its top bit: dot (1, 8) gives 0x80.
  EXPECT_EQ(ReadFileBytes(FontFile).substr(FirstDefinition, 2), Bytes({0x04, 0x80}));
}

TEST_F(KeepWork, ReopeningTheFileAfterSavingItShowsWhatWasSaved) {
  Start(65, 65);
  ClickDot(1, 8);
  Click("bOk");
  Click("Button1");  // from the final page
  // Drawn after the file was written, so this dot exists only in memory until the question is
  // answered.
  ClickDot(11, 1);
  Click("Button1");

  TModalAnswers answers;
  answers.When<QMessageBox>(Answer("Да"));
  // Opens the very file that "Да" writes. The save has to finish before the file is read, or (11,
  // 1) would be missing below.
  Open(FontFile);
  EXPECT_FALSE(Window.isWindowModified());
  Click("bOk");
  EXPECT_TRUE(DotShown(1, 8));
  EXPECT_TRUE(DotShown(11, 1)) << "the dot saved on \"Да\"";
}

TEST_F(KeepWork, LeavingNamesTheDrawingsOutsideTheRange) {
  Start(65, 66);
  ClickDot(1, 8);
  Click("bOk");
  // Both 65 and 66 now have a drawing; the smaller range below leaves out only the first.
  ClickDot(1, 8);
  Click("Button1");
  Click("Button1");

  Range(66, 66);
  Click("bOk");
  Click("bOk");
  QString more;
  TModalAnswers answers;
  answers.When<QMessageBox>([&](QMessageBox* box) {
    more = box->informativeText();
    // Passes the box on to the stock answer after reading its text, since the box must still be
    // closed.
    Answer("Нет")(box);
  });
  Click("bOk");
  EXPECT_EQ(more, "Рисунки символов вне диапазона 66 в файл не попадут: 65.");
  EXPECT_EQ(Closed.count(), 1);
  // The first and last codes follow the header. They are 66 and 66 although the question was
  // answered "Нет", so the pass had saved its own range before.
  EXPECT_EQ(ReadFileBytes(FontFile).substr(HeaderBytes().size(), 2), Bytes({66, 66}));
}

// The list is rebuilt on the setup page after a pass: the next pass must not
// reach the record the drawing page showed last.
enum TRebuild { OpenOtherFont, FillFromFont };

class RebuildAfterAPass : public KeepWork, public ::testing::WithParamInterface<TRebuild> {};

TEST_P(RebuildAfterAPass, NextShowsTheNewRange) {
  Start(65, 65);
  // Back on the setup page, with the record of 65 still the last one shown.
  Click("Button1");

  int shown = 0;
  if (GetParam() == OpenOtherFont) {
    TSymbolList symbols;
    symbols.Build(70, 70);
    const std::string other = Dir / "other.fnt";
    WriteDownloadFile(other, HeaderOptions(), 70, 70, symbols);
    Open(other);
    shown = 70;
  } else {
    // The range moves off 65 before the fill, so showing the old record would give the wrong code.
    Range(66, 66);
    TModalAnswers answers;
    answers.When<TfrmFontFill>(
        [](TfrmFontFill* dialog) { Child<QPushButton>(dialog, "bFill")->click(); });
    Click("bFromFont");
    shown = 66;
  }
  Click("bOk");
  EXPECT_EQ(ShownCode(), shown);
}

INSTANTIATE_TEST_SUITE_P(OpenOrFill, RebuildAfterAPass,
                         ::testing::Values(OpenOtherFont, FillFromFont));

// Every way out of the program with a drawing not yet saved. What each answer
// does is the wizard pass's (WizardPassTest, without pages); here every way
// meets one answer, each answer is met, and "Отмена" must stop the close.
enum TWayOut { DrawingExit, DrawingEsc, DrawingCloseBox, SetupExit, SetupCloseBox };

struct TLeaveCase {
  TWayOut Way;
  const char* Button;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter: DrawingEsc
// with "Нет" reads "1 Нет".
void PrintTo(const TLeaveCase& c, std::ostream* os) { *os << c.Way << " " << c.Button; }

class LeavingWithChanges : public KeepWork, public ::testing::WithParamInterface<TLeaveCase> {};

TEST_P(LeavingWithChanges, AsksAndDoesWhatTheAnswerSays) {
  const TLeaveCase c = GetParam();
  const QString answer = QString::fromUtf8(c.Button);
  const bool onSetupPage = c.Way == SetupExit || c.Way == SetupCloseBox;
  Start(65, 66);
  ClickDot(1, 8);
  // One step back from 65, the first character, is the setup page; the drawing stays unsaved.
  if (onSetupPage) Click("Button1");

  QString question;
  {
    TModalAnswers answers;
    answers.When<QMessageBox>(Answer(answer, &question));
    switch (c.Way) {
      case DrawingExit:
      case SetupExit:
        Click("bExit");
        break;
      case DrawingEsc:
        Key(Qt::Key_Escape);
        break;
      case DrawingCloseBox:
      case SetupCloseBox:
        Window.close();
        break;
    }
  }
  EXPECT_EQ(question, SaveQuestion());
  // Only "Отмена" keeps the window open and only "Да" writes the file, so "Нет" closes it and
  // leaves no file.
  const bool stays = answer == "Отмена";
  EXPECT_EQ(Window.isVisible(), stays);
  EXPECT_EQ(Closed.count(), stays ? 0 : 1);
  if (stays) {
    // Where the user was, with the drawing.
    EXPECT_EQ(Shown(), onSetupPage ? "frmFileName" : "frmSymbol");
    if (!onSetupPage) {
      EXPECT_TRUE(DotShown(1, 8));
    }
  }
  const bool saved = answer == "Да";
  EXPECT_EQ(std::filesystem::exists(FontFile), saved);
  if (saved) {
    EXPECT_EQ(ReadFileBytes(FontFile).substr(FirstDefinition, 2), Bytes({0x04, 0x80}));
  }
}

// Six cases instead of all fifteen pairs: each way out occurs at least once and each answer twice.
INSTANTIATE_TEST_SUITE_P(WaysAndAnswers, LeavingWithChanges,
                         ::testing::ValuesIn(std::vector<TLeaveCase>{{DrawingExit, "Да"},
                                                                     {DrawingEsc, "Нет"},
                                                                     {DrawingCloseBox, "Отмена"},
                                                                     {SetupExit, "Нет"},
                                                                     {SetupCloseBox, "Да"},
                                                                     {SetupCloseBox, "Отмена"}}));

TEST_F(KeepWork, NothingUnsavedEndsAtOnce) {
  Start(65, 65);
  // No answer is registered, since walking onto a character page without drawing must not count as
  // a change.
  Click("bExit");
  EXPECT_EQ(Closed.count(), 1);
}

}  // namespace
