#include <gtest/gtest.h>

#include <QMessageBox>
#include <filesystem>

#include "FontBytes.h"
#include "FontFile.h"
#include "WizardUi.h"

// No surprises from one day to the next: an existing font is not replaced
// unasked, and the last font comes back at the next start.

namespace {

class DailyUse : public TWizardUi {
 protected:
  // A finished font of codes 65..66 with the top-left dot of "A" set.
  std::string Finished(const std::string& name) {
    TSymbolList symbols;
    symbols.Build(65, 66);
    symbols.ForCode(65).Dots[0][7] = 1;
    WriteDownloadFile(name, {}, 65, 66, symbols);
    return ReadFileBytes(name);
  }
  // Next on the setup page, answering the question with `button`; its text goes to `question`.
  void Next(const QString& button, QString* question) {
    TModalAnswers answers;
    answers.When<QMessageBox>(Answer(button, question));
    Click("bOk");
  }
};

TEST_F(DailyUse, AnExistingFileIsNotReplacedUnasked) {
  struct Case {
    const char* Name;
    bool IsFont;
    const char* Button;
    QString Shown;  // the page after Next
    int FirstCode;  // the range the pass draws
    bool Replaced;  // what the end of the pass leaves in the file
  };
  const Case cases[] = {
      {"a font, opened", true, "Открыть", "frmSymbol", 65, false},
      {"a font, replaced", true, "Заменить", "frmSymbol", 128, true},
      {"a font, cancelled", true, "Отмена", "frmFileName", 0, false},
      {"not a font, replaced", false, "Заменить", "frmSymbol", 128, true},
      {"not a font, cancelled", false, "Отмена", "frmFileName", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TfrmWizard window([this]() -> TSpooler& { return Spooler; });
    window.show();
    const std::string name = Dir / (std::string(c.Name) + ".fnt");
    const std::string before =
        c.IsFont ? Finished(name) : (WriteFileBytes(name, "письмо"), "письмо");
    Child<QLineEdit>(&window, "editFileName")->setText(QString::fromStdString(name));
    QString question;
    {
      TModalAnswers answers;
      answers.When<QMessageBox>(Answer(c.Button, &question));
      Child<QPushButton>(Child<QWidget>(&window, "frmFileName"), "bOk")->click();
    }
    const QString expected =
        c.IsFont ? "Файл «" + QString::fromStdString(name) +
                       "» уже есть. Открыть его рисунки или заменить его новым шрифтом?"
                 : "Файл «" + QString::fromStdString(name) +
                       "» не является файлом шрифта: файл начинается не с команды принтера "
                       "(ESC) и не с кодов первого и последнего символов";
    EXPECT_EQ(question, expected);
    EXPECT_EQ(ShownPage(window), c.Shown);
    EXPECT_EQ(ReadFileBytes(name), before) << "untouched until the end";
    if (c.Shown != "frmSymbol") continue;
    EXPECT_TRUE(
        Child<QLabel>(&window, "lCode")->text().startsWith(QString("Код: %1").arg(c.FirstCode)));
    if (c.FirstCode == 65) {
      EXPECT_TRUE(Child<TDotGrid>(&window, "imageSymbol")->IsSet(1, 8)) << "its drawings";
    }
    // To the end of the pass.
    auto* next = Child<QPushButton>(Child<QWidget>(&window, "frmSymbol"), "bOk");
    while (ShownPage(window) == "frmSymbol") next->click();
    EXPECT_EQ(ReadFileBytes(name) != before, c.Replaced);
  }
}

TEST_F(DailyUse, TheOpenFontIsNotAsked) {
  const std::string name = Dir / "open.fnt";
  Finished(name);
  Window.OpenFontFile(name);
  Click("bOk");  // no question: it is the font being drawn
  EXPECT_EQ(Shown(), "frmSymbol");
  Click("Button1");
  // A font the pass saved is the one being drawn, too.
  Range(70, 70);
  Edit("editFileName")->setText(QString::fromStdString(FontFile));
  Click("bOk");
  Click("bOk");
  ASSERT_EQ(Shown(), "frmFinal");
  Click("Button1");
  Click("Button1");
  Click("bOk");
  EXPECT_EQ(Shown(), "frmSymbol");
}

TEST_F(DailyUse, TheLastFontComesBackAtTheNextStart) {
  const std::string name = Dir / "last.fnt";
  Finished(name);
  {
    TfrmWizard first([this]() -> TSpooler& { return Spooler; });
    first.OpenFontFile(name);
  }
  TfrmWizard next([this]() -> TSpooler& { return Spooler; });
  next.OpenLastFont();
  EXPECT_EQ(Child<QLineEdit>(&next, "editFileName")->text().toStdString(), name);
  EXPECT_EQ(Child<QAbstractSpinBox>(&next, "seditFirstCode")->text(), "65");
  EXPECT_EQ(Child<QAbstractSpinBox>(&next, "seditLastCode")->text(), "66");

  // A font saved by a pass is the last one too; once it is gone, the defaults stand.
  Start(70, 70);
  Click("bOk");
  Click("bOk");
  std::filesystem::remove(FontFile);
  TfrmWizard after([this]() -> TSpooler& { return Spooler; });
  after.OpenLastFont();
  EXPECT_EQ(Child<QLineEdit>(&after, "editFileName")->text(), "MyFont.fnt");
  EXPECT_EQ(Child<QAbstractSpinBox>(&after, "seditFirstCode")->text(), "128");
}

}  // namespace
