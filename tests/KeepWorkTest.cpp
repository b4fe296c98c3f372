#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMessageBox>
#include <filesystem>

#include "FontBytes.h"
#include "FontFile.h"
#include "FontFill.h"
#include "WizardUi.h"

// Drawings survive: a font is opened from its file, kept across passes, and
// not thrown away without a question.

namespace {

void ClickDot(TfrmSymbol* page, int col, int row) {
  QTest::mouseClick(page->imageSymbol, Qt::LeftButton, Qt::NoModifier,
                    TDotGrid::DotBox(col, row).center());
}

// Whether the picture shows dot (col, row) set.
bool RedAt(TfrmSymbol* page, int col, int row) {
  return page->imageSymbol->Picture().pixelColor(TDotGrid::DotBox(col, row).center()) ==
         QColor(255, 0, 0);
}

class KeepWork : public TWizardUi {
 protected:
  // A font of codes 65..66 with the top-left dot of "A" set and no ESC 6.
  std::string SavedFont() {
    const std::string name = Dir / "saved.fnt";
    TSymbolList symbols;
    symbols.Build(65, 66);
    symbols.ForCode(65).Dots[0][7] = 1;
    HeaderOptions options;
    options.EnableUpperControlCodes = false;
    WriteDownloadFile(name, options, 65, 66, symbols);
    return name;
  }
  void SetRange(int first, int last) {
    TypeInto(frmFileName.seditFirstCode, QString::number(first));
    TypeInto(frmFileName.seditLastCode, QString::number(last));
  }
};

TEST_F(KeepWork, OpenedFontSetsThePageAndThePassDrawsOnIt) {
  const std::string saved = SavedFont();
  const std::string original = ReadFileBytes(saved);
  Script.When<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->nameFilters(), (QStringList{"Файлы шрифта (*.fnt)", "Все файлы (*)"}));
    dialog->selectFile(QString::fromStdString(saved));
    static_cast<QDialog*>(dialog)->accept();
  });
  frmFileName.bOpen->click();

  EXPECT_EQ(frmFileName.editFileName->text().toStdString(), saved);
  EXPECT_EQ(frmFileName.seditFirstCode->value(), 65);
  EXPECT_EQ(frmFileName.seditLastCode->value(), 66);
  EXPECT_FALSE(frmFileName.cb3->isChecked());
  EXPECT_TRUE(frmFileName.cb1->isChecked() && frmFileName.cb5->isChecked() &&
              frmFileName.cb2->isChecked() && frmFileName.cb4->isChecked());

  Script
      .When<TfrmSymbol>([](TfrmSymbol* page) {
        EXPECT_TRUE(RedAt(page, 1, 8)) << "the opened drawing";
        page->bOk->click();
      })
      .When<TfrmSymbol>([](TfrmSymbol* page) { page->bOk->click(); })
      .When<TfrmFinal>([](TfrmFinal* page) { page->bOk->click(); });
  frmFileName.bOk->click();
  EXPECT_EQ(ReadFileBytes(saved), original) << "written again byte for byte";
  EXPECT_EQ(Closed.count(), 1);
}

TEST_F(KeepWork, FileThatIsNoFontIsRefusedAndChangesNothing) {
  const std::string bad = Dir / "notes.txt";
  WriteFileBytes(bad, "просто текст");
  SetRange(70, 80);
  QString message;
  Script.When<QMessageBox>(Answer("OK", &message));
  TApplication::RunGuarded([&] { frmFileName.OpenFontFile(bad); });
  Script.Clear();
  EXPECT_TRUE(message.contains(QString::fromStdString(bad))) << message.toStdString();
  EXPECT_EQ(frmFileName.editFileName->text().toStdString(), FontFile);
  EXPECT_EQ(frmFileName.seditFirstCode->value(), 70);
  EXPECT_EQ(frmFileName.seditLastCode->value(), 80);
  EXPECT_TRUE(frmFileName.cb3->isChecked());
}

TEST_F(KeepWork, NameThatIsNoUtf8IsOpenedAndSavedByteForByte) {
  // "Пр.fnt" in CP1251, as names from older systems come.
  const std::string name = Dir / "\xcf\xf0.fnt";
  std::filesystem::rename(SavedFont(), name);
  const std::string original = ReadFileBytes(name);
  TApplication::RunGuarded([&] { frmFileName.OpenFontFile(name); });
  EXPECT_EQ(frmFileName.editFileName->text(), QString::fromStdString(Dir / "") +
                                                  QChar::ReplacementCharacter +
                                                  QChar::ReplacementCharacter + ".fnt");
  EXPECT_EQ(frmFileName.TestPrintFileName(), name);

  Script
      .When<TfrmSymbol>([](TfrmSymbol* page) {
        ClickDot(page, 6, 1);
        page->bOk->click();
      })
      .When<TfrmSymbol>([](TfrmSymbol* page) { page->bOk->click(); })
      .When<TfrmFinal>([](TfrmFinal* page) { page->bOk->click(); });
  frmFileName.bOk->click();
  std::vector<std::string> entries;
  for (const auto& e : std::filesystem::directory_iterator(Dir.Path))
    entries.push_back(e.path().filename().string());
  EXPECT_EQ(entries, std::vector<std::string>{"\xcf\xf0.fnt"});
  EXPECT_NE(ReadFileBytes(name), original);

  // Once edited, the name is what the user typed.
  frmFileName.editFileName->setText(QString::fromStdString(Dir / "Пр.fnt"));
  EXPECT_EQ(frmFileName.PassInputs().FileName, Dir / "Пр.fnt");
}

TEST_F(KeepWork, OpeningOverUnsavedDrawingsAsksFirst) {
  const std::string saved = SavedFont();
  SetRange(70, 71);
  Script.When<TfrmSymbol>([](TfrmSymbol* page) {
    ClickDot(page, 6, 1);
    page->Button1->click();
  });
  frmFileName.bOk->click();

  auto open = [&](const char* answer) {
    QString question;
    Script.When<QMessageBox>(Answer(answer, &question));
    TApplication::RunGuarded([&] { frmFileName.OpenFontFile(saved); });
    EXPECT_EQ(question,
              "Сохранить изменения в файле \"" + QString::fromStdString(FontFile) + "\"?");
  };
  open("Отмена");
  EXPECT_EQ(frmFileName.seditFirstCode->value(), 70);
  EXPECT_EQ(frmFileName.SymbolList.ForCode(70).Dots[5][0], 1) << "the drawing stays";

  open("Нет");
  EXPECT_EQ(frmFileName.seditFirstCode->value(), 65);
  EXPECT_EQ(frmFileName.SymbolList.ForCode(65).Dots[0][7], 1) << "the opened drawing";
  EXPECT_FALSE(frmFileName.SymbolList.Modified());
  EXPECT_FALSE(std::filesystem::exists(FontFile)) << "nothing was saved";
}

TEST_F(KeepWork, DrawingsSurviveGoingBackToTheSetupPage) {
  SetRange(65, 66);
  Script
      .When<TfrmSymbol>([](TfrmSymbol* page) {
        ClickDot(page, 1, 8);
        page->Button1->click();
      })
      .When<TfrmSymbol>([](TfrmSymbol* page) {
        EXPECT_TRUE(RedAt(page, 1, 8)) << "kept across passes";
        page->bOk->click();
      })
      .When<TfrmSymbol>([](TfrmSymbol* page) { page->bOk->click(); })
      .When<TfrmFinal>([](TfrmFinal* page) { page->bOk->click(); });
  frmFileName.bOk->click();  // back to the setup page
  frmFileName.bOk->click();  // and forward again
  EXPECT_EQ(ReadFileBytes(FontFile).substr(FirstDefinition, 2), Bytes({0x04, 0x80}));
}

TEST_F(KeepWork, ReopeningTheFileAfterSavingItShowsWhatWasSaved) {
  SetRange(65, 65);
  Script
      .When<TfrmSymbol>([](TfrmSymbol* page) {
        ClickDot(page, 1, 8);
        page->bOk->click();
      })
      .When<TfrmFinal>([](TfrmFinal* page) { page->Button1->click(); })
      .When<TfrmSymbol>([](TfrmSymbol* page) {
        ClickDot(page, 11, 1);
        page->Button1->click();
      });
  frmFileName.bOk->click();

  Script.When<QMessageBox>(Answer("Да"));
  frmFileName.OpenFontFile(FontFile);
  const TESymbol& symbol = frmFileName.SymbolList.ForCode(65);
  EXPECT_EQ(symbol.Dots[0][7], 1);
  EXPECT_EQ(symbol.Dots[10][0], 1) << "the dot saved on \"Да\"";
  EXPECT_FALSE(frmFileName.SymbolList.Modified());
}

TEST_F(KeepWork, LeavingNamesTheDrawingsOutsideTheRange) {
  SetRange(65, 66);
  Script
      .When<TfrmSymbol>([](TfrmSymbol* page) {
        ClickDot(page, 1, 8);
        page->bOk->click();
      })
      .When<TfrmSymbol>([](TfrmSymbol* page) {
        ClickDot(page, 1, 8);
        page->Button1->click();
      })
      .When<TfrmSymbol>([](TfrmSymbol* page) { page->Button1->click(); });
  frmFileName.bOk->click();

  SetRange(66, 66);
  QString more;
  Script.When<TfrmSymbol>([](TfrmSymbol* page) { page->bOk->click(); })
      .When<TfrmFinal>([](TfrmFinal* page) { page->bOk->click(); })
      .When<QMessageBox>([&](QMessageBox* box) {
        more = box->informativeText();
        Answer("Нет")(box);
      });
  frmFileName.bOk->click();
  EXPECT_EQ(more, "Рисунки символов вне диапазона 66 в файл не попадут: 65.");
  EXPECT_EQ(Closed.count(), 1);
  EXPECT_EQ(ReadFileBytes(FontFile).substr(HeaderBytes().size(), 2), Bytes({66, 66}));
}

// The list is rebuilt on the setup page after a pass: the next pass must not
// reach the record the drawing page showed last.
enum TRebuild { OpenOtherFont, FillFromFont };

class RebuildAfterAPass : public KeepWork, public ::testing::WithParamInterface<TRebuild> {};

TEST_P(RebuildAfterAPass, NextShowsTheNewRange) {
  SetRange(65, 65);
  Script.When<TfrmSymbol>([](TfrmSymbol* page) { page->Button1->click(); });
  frmFileName.bOk->click();

  int shown = 0;
  if (GetParam() == OpenOtherFont) {
    TSymbolList symbols;
    symbols.Build(70, 70);
    const std::string other = Dir / "other.fnt";
    WriteDownloadFile(other, HeaderOptions(), 70, 70, symbols);
    frmFileName.OpenFontFile(other);
    shown = 70;
  } else {
    SetRange(66, 66);
    Script.When<TfrmFontFill>([](TfrmFontFill* dialog) { dialog->bFill->click(); });
    frmFileName.bFromFont->click();
    shown = 66;
  }
  QString caption;
  Script.When<TfrmSymbol>([&](TfrmSymbol* page) {
    caption = page->lCode->text();
    page->Button1->click();
  });
  frmFileName.bOk->click();
  EXPECT_TRUE(caption.startsWith(QString("Код: %1").arg(shown))) << caption.toStdString();
}

INSTANTIATE_TEST_SUITE_P(OpenOrFill, RebuildAfterAPass,
                         ::testing::Values(OpenOtherFont, FillFromFont));

// Every way out of the program with a drawing not yet saved. What each answer
// does is the wizard pass's (WizardPassTest, without pages); here every way
// meets one answer, each answer is met, and "Отмена" on the setup page must
// stop its close.
enum TWayOut { DrawingExit, DrawingEsc, DrawingCloseBox, SetupExit, SetupCloseBox };

struct TLeaveCase {
  TWayOut Way;
  const char* Button;
};

void PrintTo(const TLeaveCase& c, std::ostream* os) { *os << c.Way << " " << c.Button; }

class LeavingWithChanges : public KeepWork, public ::testing::WithParamInterface<TLeaveCase> {};

TEST_P(LeavingWithChanges, AsksAndDoesWhatTheAnswerSays) {
  const TLeaveCase c = GetParam();
  const QString answer = QString::fromUtf8(c.Button);
  const bool onSetupPage = c.Way == SetupExit || c.Way == SetupCloseBox;
  SetRange(65, 66);
  QString question;
  auto leave = [way = c.Way](TfrmSymbol* page) {
    if (way == DrawingExit) page->bExit->click();
    if (way == DrawingEsc) QTest::keyClick(page, Qt::Key_Escape);
    if (way == DrawingCloseBox) page->close();
  };
  Script.When<TfrmSymbol>([&](TfrmSymbol* page) {
    ClickDot(page, 1, 8);
    if (onSetupPage) {
      page->Button1->click();
    } else {
      leave(page);
    }
  });
  if (!onSetupPage) {
    Script.When<QMessageBox>(Answer(answer, &question));
    if (answer == "Отмена") {
      // Back on the same character with its drawing; then leave without saving.
      Script
          .When<TfrmSymbol>([](TfrmSymbol* page) {
            EXPECT_TRUE(RedAt(page, 1, 8));
            page->bExit->click();
          })
          .When<QMessageBox>(Answer("Нет"));
    }
  }
  frmFileName.bOk->click();

  if (onSetupPage) {
    ASSERT_TRUE(frmFileName.isVisible());
    Script.When<QMessageBox>(Answer(answer, &question));
    if (c.Way == SetupExit) {
      frmFileName.bExit->click();
    } else {
      frmFileName.close();
    }
    const bool stays = answer == "Отмена";
    EXPECT_EQ(frmFileName.isVisible(), stays);
    EXPECT_EQ(Closed.count(), stays ? 0 : 1);
  } else {
    EXPECT_EQ(Closed.count(), 1);
  }
  EXPECT_EQ(question, "Сохранить изменения в файле \"" + QString::fromStdString(FontFile) + "\"?");
  const bool saved = answer == "Да";
  EXPECT_EQ(std::filesystem::exists(FontFile), saved);
  if (saved) {
    EXPECT_EQ(ReadFileBytes(FontFile).substr(FirstDefinition, 2), Bytes({0x04, 0x80}));
  }
}

INSTANTIATE_TEST_SUITE_P(WaysAndAnswers, LeavingWithChanges,
                         ::testing::ValuesIn(std::vector<TLeaveCase>{{DrawingExit, "Да"},
                                                                     {DrawingEsc, "Нет"},
                                                                     {DrawingCloseBox, "Отмена"},
                                                                     {SetupExit, "Нет"},
                                                                     {SetupCloseBox, "Да"},
                                                                     {SetupCloseBox, "Отмена"}}));

TEST_F(KeepWork, NothingUnsavedEndsAtOnce) {
  SetRange(65, 65);
  Script.When<TfrmSymbol>([](TfrmSymbol* page) { page->bExit->click(); });
  frmFileName.bOk->click();
  EXPECT_EQ(Closed.count(), 1);
}

}  // namespace
