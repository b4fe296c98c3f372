#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QMessageBox>
#include <filesystem>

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
  Store.Write(Copy(older, LocalTime(15, 9, 5)));
  Store.Write(Copy(newer, LocalTime(16, 20, 31)));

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
  Store.Write(declined);
  Script.When<QMessageBox>(Answer("Нет"));
  frmFileName.KeepRecoveryCopies(Folder);
  EXPECT_EQ(frmFileName.editFileName->text().toStdString(), FontFile) << "nothing restored";

  SetRange(70, 70);
  auto copies = [&] {
    std::vector<TRecoveryCopy> found;
    for (const auto& entry : fs::directory_iterator(Folder)) {
      if (entry.path().extension() == ".recovery") {
        found.push_back(DecodeRecoveryCopy(ReadFileBytes(entry.path())));
      }
    }
    return found;
  };
  Script
      .When<TfrmSymbol>([&](TfrmSymbol* page) {
        ClickDot(page, 60, 150);
        EXPECT_TRUE(QTest::qWaitFor([&] { return copies().size() == 2; }, 4000));
        bool kept = false;
        for (const TRecoveryCopy& copy : copies()) kept = kept || copy.FirstCode == 65;
        EXPECT_TRUE(kept) << "the declined drawings";
        EXPECT_EQ(CopyOf(FontFile).FirstCode, 70) << "the new drawings";
        page->bOk->click();
      })
      .When<TfrmFinal>([&](TfrmFinal* page) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return copies().empty(); }, 5000)) << "saved";
        page->bOk->click();
      });
  frmFileName.bOk->click();
}

}  // namespace
