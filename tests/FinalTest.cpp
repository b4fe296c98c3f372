#include <gtest/gtest.h>

#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <filesystem>

#include "PrinterCombo.h"
#include "TestLineView.h"
#include "WizardUi.h"

namespace {

class TestPrint : public TWizardUi {
 protected:
  // Runs a pass over the range, acts on the final page, then finishes there.
  void OnFinalPage(int first, int last, std::function<void(TfrmFinal*)> action) {
    TypeInto(frmFileName.seditFirstCode, QString::number(first));
    TypeInto(frmFileName.seditLastCode, QString::number(last));
    for (int code = first; code <= last; ++code) {
      Script.When<TfrmSymbol>([](TfrmSymbol* page) { page->bOk->click(); });
    }
    Script.When<TfrmFinal>([action](TfrmFinal* page) {
      action(page);
      page->bOk->click();
    });
    frmFileName.bOk->click();
    EXPECT_EQ(Closed.count(), 1);
  }

  static QString Print(TfrmFinal* page) {
    return MessageShownBy([page] { page->bPrint->click(); });
  }

  static std::vector<int> PreviewCodes(const TfrmFinal* page) {
    std::vector<int> codes;
    for (const auto& cell : page->imageTestLine->TestLine().Cells) codes.push_back(cell.Code);
    return codes;
  }
  static QString Notice(const TfrmFinal* page) {
    return page->lNotice->isVisible() ? page->lNotice->text().remove(QChar(0x200B)) : "";
  }
};

TEST_F(TestPrint, SendsTheSavedFileAndALineOfTheNewCharacters) {
  OnFinalPage(128, 255, [&](TfrmFinal* page) {
    EXPECT_EQ(Print(page), "");
    EXPECT_EQ(Print(page), "");
  });
  const std::string file = ReadFileBytes(FontFile);
  ASSERT_EQ(file.size(), 1554u);
  std::string line;
  for (int code = 0x80; code <= 0xFF; ++code) line.push_back(static_cast<char>(code));
  line += "\r\n\r\n";

  ASSERT_EQ(Spooler.Jobs.size(), 2u);
  for (const auto& job : Spooler.Jobs) {
    EXPECT_EQ(job.DocName, "Пробная строка");
    EXPECT_EQ(job.Datatype, "RAW");
    EXPECT_EQ(job.Data.size(), 1686u);
    EXPECT_EQ(job.Data, file + line);
  }
  EXPECT_EQ(Spooler.Opened, (std::vector<std::string>{"Epson LX-300", "Epson LX-300"}));
}

TEST_F(TestPrint, FailuresAreShownAndThePageStaysUsable) {
  OnFinalPage(65, 66, [&](TfrmFinal* page) {
    // The file went missing after it was saved.
    std::filesystem::rename(FontFile, FontFile + ".moved");
    const QString missing = Print(page);
    EXPECT_TRUE(missing.startsWith("Не удается открыть файл \"" + QString::fromStdString(FontFile)))
        << missing.toStdString();
    std::filesystem::rename(FontFile + ".moved", FontFile);

    Spooler.Reasons = {{"Open", "The printer or class does not exist."},
                       {"Write", "Broken pipe"},
                       {"List", "служба печати не отвечает"}};
    Spooler.FailAt = {"Open"};
    EXPECT_EQ(Print(page),
              "Принтер \"Epson LX-300\" недоступен: The printer or class does not exist.");
    Spooler.FailAt = {"Write"};
    EXPECT_EQ(Print(page), "Ошибка печати документа \"Пробная строка\": Broken pipe");
    // No printer chosen: the current one is looked up as the job starts.
    page->comboPrinter->setCurrentIndex(-1);
    Spooler.FailAt = {"List"};
    EXPECT_EQ(Print(page), "Ошибка печати документа \"Пробная строка\": служба печати не отвечает");
    Spooler.FailAt = {};
    Spooler.List = {{}, -1};
    EXPECT_TRUE(Print(page).startsWith("Нет принтера")) << "no printer is not a silent success";
    EXPECT_TRUE(page->isVisible());

    Spooler.List = {{"lx300"}, 0};
    EXPECT_EQ(Print(page), "");
  });
  ASSERT_EQ(Spooler.Jobs.size(), 2u) << "the failed write's job and the last one";
  EXPECT_EQ(Spooler.Jobs[1].Data, ReadFileBytes(FontFile) + "AB\r\n\r\n");
}

TEST_F(TestPrint, FinalPageShowsTheTestLineAsSaved) {
  TypeInto(frmFileName.seditFirstCode, "65");
  TypeInto(frmFileName.seditLastCode, "70");
  Script.When<TfrmSymbol>([](TfrmSymbol* page) {
    QTest::mouseClick(page->imageSymbol, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    page->bOk->click();
  });
  for (int code = 66; code <= 70; ++code) {
    Script.When<TfrmSymbol>([](TfrmSymbol* page) { page->bOk->click(); });
  }
  Script.When<TfrmFinal>([](TfrmFinal* page) {
    EXPECT_EQ(PreviewCodes(page), (std::vector<int>{65, 66, 67, 68, 69, 70}));
    const auto& dots = page->imageTestLine->TestLine().Dots;
    ASSERT_EQ(dots.size(), 1u) << "the dot drawn on 'A'";
    EXPECT_LT(dots[0].X, TPrintedLine::CellWidth);
    EXPECT_TRUE(page->imageTestLine->isVisible());
    EXPECT_EQ(Notice(page), "");

    // The preview comes last in the tab chain; Enter there presses nothing, Esc finishes.
    EXPECT_EQ(TabChain(page->bOk), (std::vector<QString>{"bOk", "bPrint", "Button1", "comboPrinter",
                                                         "editSampleText", "scrollTestLine"}));
    page->scrollTestLine->setFocus();
    Key(page, Qt::Key_Return);
    EXPECT_TRUE(page->isVisible());
    Key(page, Qt::Key_Escape);
  });
  frmFileName.bOk->click();
  EXPECT_EQ(frmFinal.result(), mrOk);
  EXPECT_TRUE(Spooler.Jobs.empty());
}

TEST_F(TestPrint, PreviewSaysWhatThePrinterPrintsInstead) {
  frmFileName.cb2->setChecked(false);  // no ESC % 1
  OnFinalPage(65, 66, [](TfrmFinal* page) {
    EXPECT_EQ(Notice(page),
              "Без команды ESC % 1 принтер напечатает свои встроенные символы, а не загруженные.");
    EXPECT_EQ(PreviewCodes(page), (std::vector<int>{65, 66}));
    EXPECT_TRUE(page->imageTestLine->isVisible());
  });
}

TEST_F(TestPrint, AFileThatCannotBeReadShowsWhyInPlaceOfThePreview) {
  TSymbolList symbols;
  symbols.Build(128, 255);
  WriteDownloadFile(FontFile, {}, 128, 255, symbols);
  frmFinal.show();
  EXPECT_EQ(PreviewCodes(&frmFinal).size(), 128u);
  // Two lines fit; across, the picture scrolls.
  EXPECT_GT(frmFinal.scrollTestLine->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(frmFinal.scrollTestLine->verticalScrollBar()->maximum(), 0);
  frmFinal.hide();

  const std::string name = FontFile;
  const struct {
    const char* Case;
    std::function<void()> Spoil;
    std::string Reason;
  } cases[] = {
      {"removed", [&] { std::filesystem::remove(name); },
       "Не удается открыть файл \"" + name + "\": No such file or directory"},
      {"not a font", [&] { WriteFileBytes(name, "\x1B@"); },
       "Файл \"" + name + "\" не является файлом шрифта: неизвестная команда в байте 0"},
  };
  for (const auto& c : cases) {
    c.Spoil();
    frmFinal.show();
    EXPECT_FALSE(frmFinal.scrollTestLine->isVisible()) << c.Case;
    EXPECT_EQ(Notice(&frmFinal).toStdString(), c.Reason) << c.Case;
    // The test print refuses it with the same reason and sends nothing.
    EXPECT_EQ(Print(&frmFinal).toStdString(), c.Reason) << c.Case;
    frmFinal.hide();
  }
  EXPECT_TRUE(Spooler.Jobs.empty());
}

}  // namespace
