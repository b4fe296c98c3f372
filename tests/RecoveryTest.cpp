#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <set>

#include "DotGrid.h"
#include "FontBytes.h"
#include "FontFill.h"
#include "RecoveryStore.h"
#include "WizardUi.h"

// The window keeps a recovery copy while drawings are unsaved and offers
// copies back at start-up.

namespace {

namespace fs = std::filesystem;

// Ten times the two seconds a copy may wait: the machine may be busy.
constexpr int CopyWait = 20000;

std::int64_t LocalTime(int day, int hour, int minute) {
  return QDateTime(QDate(2026, 12, day), QTime(hour, minute)).toSecsSinceEpoch();
}

class Recovery : public TWizardUi {
 protected:
  // The copies in the folder of the file's drawings, whichever program wrote them.
  std::vector<TRecoveryCopy> CopiesOf(const std::string& fileName) {
    std::vector<TRecoveryCopy> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(Folder, error)) {
      // A copy being replaced may be gone by the time it is read.
      const std::string bytes = ReadFileBytes(entry.path());
      if (entry.path().extension() != ".recovery" || bytes.empty()) continue;
      const TRecoveryCopy copy = DecodeRecoveryCopy(bytes);
      if (copy.FileName == fileName) found.push_back(copy);
    }
    return found;
  }
  bool HasCopy(const std::string& fileName) { return !CopiesOf(fileName).empty(); }
  TRecoveryCopy CopyOf(const std::string& fileName) { return CopiesOf(fileName).at(0); }
  // A copy left by a program that has ended.
  void WriteDeadCopy(const TRecoveryCopy& copy) { TRecoveryStore(Folder).Write(copy); }
  // The copy of a font of codes 65..67 whose "A" has its top-left dot and
  // whose "B" is left to the printer, without ESC 6.
  TRecoveryCopy Copy(const std::string& fileName, std::int64_t writtenAt) {
    TRecoveryCopy copy;
    copy.FileName = fileName;
    copy.FirstCode = 65;
    copy.LastCode = 67;
    copy.Options.EnableUpperControlCodes = false;
    for (int code = 65; code <= 67; ++code) copy.Symbols.emplace_back(code);
    copy.Symbols[0].Dots[0][7] = 1;
    copy.Symbols[1].LeftToPrinter = true;
    copy.WrittenAt = writtenAt;
    return copy;
  }
  void ClickDot(int x, int y) const {
    QTest::mouseClick(Control("imageSymbol"), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  }
  QLabel* Note() const { return Child<QLabel>(SymbolPage(), "lRecovery"); }
  QTimer* WriteClock() const { return Child<QTimer>(&Window, "timerRecovery"); }
  // Until the write the last change asked for has been done, or found nothing to do.
  void WaitForTheWrite() const {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !WriteClock()->isActive(); }, CopyWait));
    QTest::qWait(500);
  }

  fs::path Folder = Dir.Path / "recovery";
  TRecoveryStore Store{Folder};
};

TEST_F(Recovery, CopiesAreOfferedNewestFirstAndDaBringsOneBack) {
  const std::string older = Dir / "old.fnt";
  const std::string newer = Dir / "new.fnt";
  WriteDeadCopy(Copy(older, LocalTime(15, 9, 5)));
  WriteDeadCopy(Copy(newer, LocalTime(16, 20, 31)));

  QString first, second;
  {
    TModalAnswers answers;
    answers.When<QMessageBox>(Answer("Нет", &first)).When<QMessageBox>(Answer("Да", &second));
    Window.KeepRecoveryCopies(Folder);
  }
  EXPECT_EQ(first, "Найдены несохранённые рисунки шрифта «" + QString::fromStdString(newer) +
                       "» от 16.12.2026 20:31. Восстановить?");
  EXPECT_EQ(second, "Найдены несохранённые рисунки шрифта «" + QString::fromStdString(older) +
                        "» от 15.12.2026 09:05. Восстановить?");

  EXPECT_EQ(Edit("editFileName")->text().toStdString(), older);
  EXPECT_EQ(Spin("seditFirstCode")->text(), "65");
  EXPECT_EQ(Spin("seditLastCode")->text(), "67");
  EXPECT_FALSE(Child<QCheckBox>(SetupPage(), "cb3")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(SetupPage(), "cb1")->isChecked());
  EXPECT_TRUE(Window.isWindowModified()) << "restored drawings are unsaved";

  // The drawings are on the pages; saving them ends their copy, and only theirs.
  Click("bOk");
  EXPECT_TRUE(Child<TDotGrid>(SymbolPage(), "imageSymbol")->IsSet(1, 8)) << "the restored drawing";
  Click("bOk");
  EXPECT_TRUE(Control<QCheckBox>("cbLeftToPrinter")->isChecked());
  Click("bOk");
  Click("bOk");
  ASSERT_EQ(Shown(), "frmFinal");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !HasCopy(older); }, CopyWait));
  Click("bOk");
  EXPECT_TRUE(fs::exists(older));
  EXPECT_TRUE(HasCopy(newer)) << "Нет keeps the copy";
}

TEST_F(Recovery, RestoredDrawingsGoOnAtTheCodeThatWasOnScreen) {
  TRecoveryCopy copy = Copy(FontFile, LocalTime(16, 12, 0));
  copy.ShownCode = 66;
  WriteDeadCopy(copy);
  {
    TModalAnswers answers;
    answers.When<QMessageBox>(Answer("Да"));
    Window.KeepRecoveryCopies(Folder);
  }
  Click("bOk");
  EXPECT_EQ(ShownCode(), 66);
  // A copy made on the drawing page names its code.
  GoTo(67);
  Control<TDotGrid>("imageSymbol")->ToggleDot(5, 5);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return CopiesOf(FontFile).size() == 1 && CopiesOf(FontFile)[0].ShownCode == 67; },
      CopyWait));
}

TEST_F(Recovery, DrawingIsKeptWithinTwoSecondsAndSavingEndsTheCopy) {
  Window.KeepRecoveryCopies(Folder);
  Start(65, 65);
  EXPECT_FALSE(Note()->isVisible());
  // The first change starts the clock; a later one rides along, not later.
  ClickDot(10, 10);  // column 1, row 8
  EXPECT_EQ(WriteClock()->interval(), 2000);
  EXPECT_TRUE(WriteClock()->isActive());
  EXPECT_FALSE(HasCopy(FontFile));
  QTest::qWait(300);
  const int left = WriteClock()->remainingTime();
  ClickDot(60, 150);  // column 6, row 1
  EXPECT_LE(WriteClock()->remainingTime(), left) << "the write was put off";
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return HasCopy(FontFile) && CopyOf(FontFile).Symbols[0].Dots[5][0] == 1; }, CopyWait));
  const TRecoveryCopy copy = CopyOf(FontFile);
  ASSERT_EQ(copy.Symbols.size(), 1u);
  EXPECT_EQ(copy.Symbols[0].Dots[0][7], 1);
  EXPECT_EQ(copy.Symbols[0].Dots[5][0], 1);
  EXPECT_EQ(copy.FirstCode, 65);
  Click("bOk");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !HasCopy(FontFile); }, CopyWait)) << "saved";
  Click("bOk");
  EXPECT_EQ(Closed.count(), 1);
}

TEST_F(Recovery, SecondProgramOnTheSameFontKeepsNoCopyAndSaysSo) {
  const TRecoveryCopy theirs = Copy(FontFile, LocalTime(16, 12, 0));
  Store.Write(theirs);
  const std::string theirBytes = ReadFileBytes(Store.CopyPath(FontFile));
  const auto otherProgram = Store.Lock(FontFile);
  ASSERT_NE(otherProgram, nullptr);

  Window.KeepRecoveryCopies(Folder);  // nothing is offered: that copy is in use
  Start(65, 65);
  EXPECT_TRUE(Note()->isVisible());
  EXPECT_EQ(Note()->text(), "Автосохранение ведёт другая dotfont.");
  ClickDot(60, 150);
  WaitForTheWrite();
  TModalAnswers answers;
  answers.When<QMessageBox>(Answer("Нет"));
  Click("bExit");
  EXPECT_EQ(ReadFileBytes(Store.CopyPath(FontFile)), theirBytes) << "their copy untouched";
}

TEST_F(Recovery, NetToSavingDropsTheCopyAndCancelKeepsIt) {
  Window.KeepRecoveryCopies(Folder);
  Start(65, 65);
  ClickDot(60, 150);
  EXPECT_TRUE(QTest::qWaitFor([&] { return HasCopy(FontFile); }, CopyWait));
  {
    TModalAnswers answers;
    answers.When<QMessageBox>(Answer("Отмена"));
    Click("bExit");
  }
  EXPECT_TRUE(HasCopy(FontFile)) << "the drawings are still there";
  {
    TModalAnswers answers;
    answers.When<QMessageBox>(Answer("Нет"));
    Click("bExit");
  }
  EXPECT_EQ(Closed.count(), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !HasCopy(FontFile); }, CopyWait));
}

TEST_F(Recovery, CopyDeclinedAtStartUpOutlivesNewDrawingsOfThatFontUntilItIsSaved) {
  const TRecoveryCopy declined = Copy(FontFile, LocalTime(16, 12, 0));
  WriteDeadCopy(declined);
  {
    TModalAnswers answers;
    answers.When<QMessageBox>(Answer("Нет"));
    Window.KeepRecoveryCopies(Folder);
  }
  EXPECT_EQ(Edit("editFileName")->text().toStdString(), FontFile) << "nothing restored";

  Start(70, 70);
  ClickDot(60, 150);
  EXPECT_TRUE(QTest::qWaitFor([&] { return CopiesOf(FontFile).size() == 2; }, CopyWait));
  std::set<int> ranges;
  for (const TRecoveryCopy& copy : CopiesOf(FontFile)) ranges.insert(copy.FirstCode);
  EXPECT_EQ(ranges, (std::set<int>{65, 70})) << "the declined drawings and the new ones";
  Click("bOk");
  EXPECT_TRUE(QTest::qWaitFor([&] { return CopiesOf(FontFile).empty(); }, CopyWait)) << "saved";
  Click("bOk");
}

// A program that had the font died while this one ran: its drawings are not
// this program's to remove, and the next program to start offers them.
TEST_F(Recovery, ACopyWhoseProgramDiedMeanwhileOutlivesTheSaveAndIsOfferedNextTime) {
  auto other = std::make_unique<TRecoveryStore>(Folder);
  auto otherLock = other->Lock(FontFile);
  ASSERT_NE(otherLock, nullptr);
  other->Write(Copy(FontFile, LocalTime(16, 12, 0)));

  Window.KeepRecoveryCopies(Folder);  // nothing is offered: its program runs
  otherLock.reset();                  // killed
  other.reset();
  Start(70, 70);
  ClickDot(60, 150);
  EXPECT_TRUE(QTest::qWaitFor([&] { return CopiesOf(FontFile).size() == 2; }, CopyWait))
      << "this program keeps a copy of its own beside theirs";
  Click("bOk");
  EXPECT_TRUE(QTest::qWaitFor([&] { return CopiesOf(FontFile).size() == 1; }, CopyWait));
  Click("bOk");
  ASSERT_EQ(CopiesOf(FontFile).size(), 1u) << "saving ended this program's copy only";
  EXPECT_EQ(CopiesOf(FontFile)[0].FirstCode, 65);

  TRecoveryStore next(Folder);
  std::vector<std::string> problems;
  const std::vector<TFoundCopy> offered = next.StaleCopies(problems);
  ASSERT_EQ(offered.size(), 1u) << "offered at the next start";
  EXPECT_EQ(offered[0].Copy.FirstCode, 65);
}

// The range typed on the setup page is the document's: the fill draws it,
// the recovery copy holds it and "Да" on the way out writes it, though the
// last pass had another.
TEST_F(Recovery, TheRangeTypedOnTheSetupPageIsTheFillsTheCopysAndTheFilesRange) {
  Window.KeepRecoveryCopies(Folder);
  Start(65, 66);
  ClickDot(10, 10);  // column 1, row 8 of 65
  Click("Button1");
  Range(65, 67);
  {
    TModalAnswers answers;
    answers.When<TfrmFontFill>([](TfrmFontFill* dialog) {
      EXPECT_TRUE(Child<QLabel>(dialog, "Label1")->text().startsWith("Символы с кодами 65–67 "))
          << Child<QLabel>(dialog, "Label1")->text().toStdString();
      Child<QPushButton>(dialog, "bFill")->click();
    });
    Click("bFromFont");
  }
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const auto copies = CopiesOf(FontFile);
        return copies.size() == 1 && copies[0].LastCode == 67 &&
               HasSetDots(copies[0].Symbols.back().Dots);
      },
      CopyWait))
      << "the copy of 65..67, with the fill's C";
  const TRecoveryCopy copy = CopyOf(FontFile);
  EXPECT_EQ(copy.FirstCode, 65);
  EXPECT_EQ(copy.Symbols.front().Dots[0][7], 1) << "the drawing kept: Заполнить leaves it";

  TModalAnswers answers;
  answers.When<QMessageBox>(Answer("Да"));
  Click("bExit");
  EXPECT_EQ(ReadFileBytes(FontFile).substr(HeaderBytes().size(), 2), Bytes({65, 67}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !HasCopy(FontFile); }, CopyWait)) << "saved";
}

// A copy names a range in order: while the one typed is not, the copy keeps
// the last one, whole, and the drawings with it.
TEST_F(Recovery, ARangeTypedOutOfOrderLeavesTheCopyAsItWas) {
  Window.KeepRecoveryCopies(Folder);
  Start(65, 66);
  ClickDot(10, 10);
  Click("Button1");
  EXPECT_TRUE(QTest::qWaitFor([&] { return HasCopy(FontFile); }, CopyWait));
  TypeInto(Spin("seditFirstCode"), "70");
  WaitForTheWrite();
  const TRecoveryCopy copy = CopyOf(FontFile);
  EXPECT_EQ(std::pair(copy.FirstCode, copy.LastCode), std::pair(65, 66));
  EXPECT_EQ(copy.Symbols.front().Dots[0][7], 1);
  TModalAnswers answers;
  answers.When<QMessageBox>(Answer("Нет"));
  Click("bExit");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !HasCopy(FontFile); }, CopyWait)) << "let go";
}

// A relative XDG_DATA_HOME is none (the XDG rules): the copies do not go
// wherever the program happened to start.
TEST(RecoveryFolder, ARelativeDataHomeIsIgnored) {
  const QByteArray saved = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", "relative/data");
  const fs::path relative = TRecoveryKeeper::UserFolder();
  qputenv("XDG_DATA_HOME", "/absolute/data");
  const fs::path absolute = TRecoveryKeeper::UserFolder();
  if (saved.isNull()) {
    qunsetenv("XDG_DATA_HOME");
  } else {
    qputenv("XDG_DATA_HOME", saved);
  }
  EXPECT_EQ(relative, fs::path(QDir::homePath().toStdString()) / ".local/share" /
                          QCoreApplication::applicationName().toStdString() / "recovery");
  EXPECT_EQ(absolute.string().rfind("/absolute/data/", 0), 0u) << absolute;
}

}  // namespace
