#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <filesystem>
#include <set>

#include "RecoveryStore.h"
#include "WizardUi.h"

// The setup page keeps a recovery copy while drawings are unsaved and offers
// copies back at start-up.

namespace {

namespace fs = std::filesystem;

void ClickDot(TfrmSymbol* page, int x, int y) {
  QTest::mouseClick(page->imageSymbol, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

bool RedAt(TfrmSymbol* page, int x, int y) {
  return page->imageSymbol->Picture().pixelColor(x, y) == QColor(255, 0, 0);
}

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
      if (entry.path().extension() != ".recovery") continue;
      const TRecoveryCopy copy = DecodeRecoveryCopy(ReadFileBytes(entry.path()));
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
  void SetRange(int first, int last) {
    TypeInto(frmFileName.seditFirstCode, QString::number(first));
    TypeInto(frmFileName.seditLastCode, QString::number(last));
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
  Script.When<QMessageBox>(Answer("Нет", &first)).When<QMessageBox>(Answer("Да", &second));
  frmFileName.KeepRecoveryCopies(Folder);
  EXPECT_EQ(first, "Найдены несохранённые рисунки шрифта «" + QString::fromStdString(newer) +
                       "» от 16.12.2026 20:31. Восстановить?");
  EXPECT_EQ(second, "Найдены несохранённые рисунки шрифта «" + QString::fromStdString(older) +
                        "» от 15.12.2026 09:05. Восстановить?");

  EXPECT_EQ(frmFileName.editFileName->text().toStdString(), older);
  EXPECT_EQ(frmFileName.seditFirstCode->value(), 65);
  EXPECT_EQ(frmFileName.seditLastCode->value(), 67);
  EXPECT_FALSE(frmFileName.cb3->isChecked());
  EXPECT_TRUE(frmFileName.cb1->isChecked() && frmFileName.cb4->isChecked());
  EXPECT_EQ(frmFileName.SymbolList.ForCode(65).Dots[0][7], 1);
  EXPECT_TRUE(frmFileName.SymbolList.ForCode(66).LeftToPrinter);
  EXPECT_TRUE(frmFileName.SymbolList.Modified()) << "restored drawings are unsaved";

  // The drawings are on the pages; saving them ends their copy, and only theirs.
  Script.When<TfrmSymbol>([](TfrmSymbol* page) {
    EXPECT_TRUE(RedAt(page, 10, 10)) << "the restored drawing";
    page->bOk->click();
  });
  Script.When<TfrmSymbol>([](TfrmSymbol* page) { page->bOk->click(); })
      .When<TfrmSymbol>([](TfrmSymbol* page) { page->bOk->click(); })
      .When<TfrmFinal>([&](TfrmFinal* page) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !HasCopy(older); }, 5000));
        page->bOk->click();
      });
  frmFileName.bOk->click();
  EXPECT_TRUE(fs::exists(older));
  EXPECT_TRUE(HasCopy(newer)) << "Нет keeps the copy";
}

TEST_F(Recovery, DrawingIsKeptWithinTwoSecondsAndSavingEndsTheCopy) {
  frmFileName.KeepRecoveryCopies(Folder);
  SetRange(65, 65);
  Script
      .When<TfrmSymbol>([&](TfrmSymbol* page) {
        EXPECT_FALSE(page->lRecovery->isVisible());
        // The first change starts the clock; a later one rides along, not later.
        QElapsedTimer clock;
        clock.start();
        ClickDot(page, 10, 10);  // column 1, row 8
        QTest::qWait(1500);
        EXPECT_FALSE(HasCopy(FontFile));
        ClickDot(page, 60, 150);  // column 6, row 1
        EXPECT_TRUE(QTest::qWaitFor([&] { return HasCopy(FontFile); }, 4000));
        EXPECT_LT(clock.elapsed(), 3000);
        const TRecoveryCopy copy = CopyOf(FontFile);
        ASSERT_EQ(copy.Symbols.size(), 1u);
        EXPECT_EQ(copy.Symbols[0].Dots[0][7], 1);
        EXPECT_EQ(copy.Symbols[0].Dots[5][0], 1);
        EXPECT_EQ(copy.FirstCode, 65);
        page->bOk->click();
      })
      .When<TfrmFinal>([&](TfrmFinal* page) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !HasCopy(FontFile); }, 5000)) << "saved";
        page->bOk->click();
      });
  frmFileName.bOk->click();
  EXPECT_EQ(Closed.count(), 1);
}

TEST_F(Recovery, SecondProgramOnTheSameFontKeepsNoCopyAndSaysSo) {
  const TRecoveryCopy theirs = Copy(FontFile, LocalTime(16, 12, 0));
  Store.Write(theirs);
  const std::string theirBytes = ReadFileBytes(Store.CopyPath(FontFile));
  const auto otherProgram = Store.Lock(FontFile);
  ASSERT_NE(otherProgram, nullptr);

  frmFileName.KeepRecoveryCopies(Folder);  // nothing is offered: that copy is in use
  SetRange(65, 65);
  Script
      .When<TfrmSymbol>([&](TfrmSymbol* page) {
        EXPECT_TRUE(page->lRecovery->isVisible());
        EXPECT_EQ(page->lRecovery->text(), "Автосохранение ведёт другая dotfont.");
        ClickDot(page, 60, 150);
        QTest::qWait(2500);
        page->bExit->click();
      })
      .When<QMessageBox>(Answer("Нет"));
  frmFileName.bOk->click();
  EXPECT_EQ(ReadFileBytes(Store.CopyPath(FontFile)), theirBytes) << "their copy untouched";
}

TEST_F(Recovery, NetToSavingDropsTheCopyAndCancelKeepsIt) {
  frmFileName.KeepRecoveryCopies(Folder);
  SetRange(65, 65);
  Script
      .When<TfrmSymbol>([&](TfrmSymbol* page) {
        ClickDot(page, 60, 150);
        EXPECT_TRUE(QTest::qWaitFor([&] { return HasCopy(FontFile); }, 4000));
        page->bExit->click();
      })
      .When<QMessageBox>(Answer("Отмена"))
      .When<TfrmSymbol>([&](TfrmSymbol* page) {
        EXPECT_TRUE(HasCopy(FontFile)) << "the drawings are still there";
        page->bExit->click();
      })
      .When<QMessageBox>(Answer("Нет"));
  frmFileName.bOk->click();
  EXPECT_EQ(Closed.count(), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !HasCopy(FontFile); }, 5000));
}

TEST_F(Recovery, CopyDeclinedAtStartUpOutlivesNewDrawingsOfThatFontUntilItIsSaved) {
  const TRecoveryCopy declined = Copy(FontFile, LocalTime(16, 12, 0));
  WriteDeadCopy(declined);
  Script.When<QMessageBox>(Answer("Нет"));
  frmFileName.KeepRecoveryCopies(Folder);
  EXPECT_EQ(frmFileName.editFileName->text().toStdString(), FontFile) << "nothing restored";

  SetRange(70, 70);
  Script
      .When<TfrmSymbol>([&](TfrmSymbol* page) {
        ClickDot(page, 60, 150);
        EXPECT_TRUE(QTest::qWaitFor([&] { return CopiesOf(FontFile).size() == 2; }, 4000));
        std::set<int> ranges;
        for (const TRecoveryCopy& copy : CopiesOf(FontFile)) ranges.insert(copy.FirstCode);
        EXPECT_EQ(ranges, (std::set<int>{65, 70})) << "the declined drawings and the new ones";
        page->bOk->click();
      })
      .When<TfrmFinal>([&](TfrmFinal* page) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return CopiesOf(FontFile).empty(); }, 5000)) << "saved";
        page->bOk->click();
      });
  frmFileName.bOk->click();
}

// A program that had the font died while this one ran: its drawings are not
// this program's to remove, and the next program to start offers them.
TEST_F(Recovery, ACopyWhoseProgramDiedMeanwhileOutlivesTheSaveAndIsOfferedNextTime) {
  auto other = std::make_unique<TRecoveryStore>(Folder);
  auto otherLock = other->Lock(FontFile);
  ASSERT_NE(otherLock, nullptr);
  other->Write(Copy(FontFile, LocalTime(16, 12, 0)));
  const std::vector<TRecoveryCopy> theirs = CopiesOf(FontFile);

  frmFileName.KeepRecoveryCopies(Folder);  // nothing is offered: its program runs
  otherLock.reset();                       // killed
  other.reset();
  SetRange(70, 70);
  Script
      .When<TfrmSymbol>([&](TfrmSymbol* page) {
        ClickDot(page, 60, 150);
        EXPECT_TRUE(QTest::qWaitFor([&] { return CopiesOf(FontFile).size() == 2; }, 4000))
            << "this program keeps a copy of its own beside theirs";
        page->bOk->click();
      })
      .When<TfrmFinal>([&](TfrmFinal* page) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return CopiesOf(FontFile).size() == 1; }, 5000));
        page->bOk->click();
      });
  frmFileName.bOk->click();
  ASSERT_EQ(CopiesOf(FontFile).size(), 1u) << "saving ended this program's copy only";
  EXPECT_EQ(CopiesOf(FontFile)[0].FirstCode, 65);

  TRecoveryStore next(Folder);
  std::vector<std::string> problems;
  const std::vector<TFoundCopy> offered = next.StaleCopies(problems);
  ASSERT_EQ(offered.size(), 1u) << "offered at the next start";
  EXPECT_EQ(offered[0].Copy.FirstCode, 65);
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
