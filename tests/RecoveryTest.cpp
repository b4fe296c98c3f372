#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QMessageBox>
#include <filesystem>

#include "DotGrid.h"
#include "RecoveryStore.h"
#include "WizardUi.h"

// The window keeps a recovery copy while drawings are unsaved and offers
// copies back at start-up.

namespace {

namespace fs = std::filesystem;

std::int64_t LocalTime(int day, int hour, int minute) {
  return QDateTime(QDate(2026, 12, day), QTime(hour, minute)).toSecsSinceEpoch();
}

class Recovery : public TWizardUi {
 protected:
  bool HasCopy(const std::string& fileName) { return fs::exists(Store.CopyPath(fileName)); }
  TRecoveryCopy CopyOf(const std::string& fileName) {
    return DecodeRecoveryCopy(ReadFileBytes(Store.CopyPath(fileName)));
  }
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

  fs::path Folder = Dir.Path / "recovery";
  TRecoveryStore Store{Folder};
};

TEST_F(Recovery, CopiesAreOfferedNewestFirstAndDaBringsOneBack) {
  const std::string older = Dir / "old.fnt";
  const std::string newer = Dir / "new.fnt";
  Store.Write(Copy(older, LocalTime(15, 9, 5)));
  Store.Write(Copy(newer, LocalTime(16, 20, 31)));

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
  EXPECT_TRUE(QTest::qWaitFor([&] { return !HasCopy(older); }, 5000));
  Click("bOk");
  EXPECT_TRUE(fs::exists(older));
  EXPECT_TRUE(HasCopy(newer)) << "Нет keeps the copy";
}

TEST_F(Recovery, DrawingIsKeptWithinTwoSecondsAndSavingEndsTheCopy) {
  Window.KeepRecoveryCopies(Folder);
  Start(65, 65);
  EXPECT_FALSE(Note()->isVisible());
  // The first change starts the clock; a later one rides along, not later.
  QElapsedTimer clock;
  clock.start();
  ClickDot(10, 10);  // column 1, row 8
  QTest::qWait(1500);
  EXPECT_FALSE(HasCopy(FontFile));
  ClickDot(60, 150);  // column 6, row 1
  EXPECT_TRUE(QTest::qWaitFor([&] { return HasCopy(FontFile); }, 4000));
  EXPECT_LT(clock.elapsed(), 3000);
  const TRecoveryCopy copy = CopyOf(FontFile);
  ASSERT_EQ(copy.Symbols.size(), 1u);
  EXPECT_EQ(copy.Symbols[0].Dots[0][7], 1);
  EXPECT_EQ(copy.Symbols[0].Dots[5][0], 1);
  EXPECT_EQ(copy.FirstCode, 65);
  Click("bOk");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !HasCopy(FontFile); }, 5000)) << "saved";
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
  QTest::qWait(2500);
  TModalAnswers answers;
  answers.When<QMessageBox>(Answer("Нет"));
  Click("bExit");
  EXPECT_EQ(ReadFileBytes(Store.CopyPath(FontFile)), theirBytes) << "their copy untouched";
}

TEST_F(Recovery, NetToSavingDropsTheCopyAndCancelKeepsIt) {
  Window.KeepRecoveryCopies(Folder);
  Start(65, 65);
  ClickDot(60, 150);
  EXPECT_TRUE(QTest::qWaitFor([&] { return HasCopy(FontFile); }, 4000));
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
  EXPECT_TRUE(QTest::qWaitFor([&] { return !HasCopy(FontFile); }, 5000));
}

TEST_F(Recovery, CopyDeclinedAtStartUpOutlivesNewDrawingsOfThatFontUntilItIsSaved) {
  const TRecoveryCopy declined = Copy(FontFile, LocalTime(16, 12, 0));
  Store.Write(declined);
  {
    TModalAnswers answers;
    answers.When<QMessageBox>(Answer("Нет"));
    Window.KeepRecoveryCopies(Folder);
  }
  EXPECT_EQ(Edit("editFileName")->text().toStdString(), FontFile) << "nothing restored";

  auto copies = [&] {
    std::vector<TRecoveryCopy> found;
    for (const auto& entry : fs::directory_iterator(Folder)) {
      // A copy being set aside or replaced may be gone by the time it is read.
      const std::string bytes = ReadFileBytes(entry.path());
      if (entry.path().extension() == ".recovery" && !bytes.empty()) {
        found.push_back(DecodeRecoveryCopy(bytes));
      }
    }
    return found;
  };
  Start(70, 70);
  ClickDot(60, 150);
  EXPECT_TRUE(QTest::qWaitFor([&] { return copies().size() == 2; }, 4000));
  bool kept = false;
  for (const TRecoveryCopy& copy : copies()) kept = kept || copy.FirstCode == 65;
  EXPECT_TRUE(kept) << "the declined drawings";
  EXPECT_EQ(CopyOf(FontFile).FirstCode, 70) << "the new drawings";
  Click("bOk");
  EXPECT_TRUE(QTest::qWaitFor([&] { return copies().empty(); }, 5000)) << "saved";
  Click("bOk");
}

}  // namespace
