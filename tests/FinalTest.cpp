#include <gtest/gtest.h>

#include <QMessageBox>
#include <filesystem>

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

  // Presses Print; returns the text of the message box it showed, if any.
  static QString Print(TfrmFinal* page) {
    QString message;
    TModalScript boxes;
    boxes.When<QMessageBox>([&](QMessageBox* box) {
      message = box->text();
      box->accept();
    });
    page->bPrint->click();
    boxes.Clear();
    return message;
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

}  // namespace
