#include <gtest/gtest.h>

#include <QGroupBox>
#include <QMessageBox>
#include <QWindow>
#include <filesystem>
#include <memory>

#include "FontBytes.h"
#include "WizardUi.h"

namespace {

using Pages = TWizardUi;

TEST_F(Pages, SetupPageStartsWithItsDefaultsAndTabOrder) {
  EXPECT_EQ(frmFileName.windowTitle(), "Подготовка к созданию шрифта");
  frmFileName.editFileName->setText("MyFont.fnt");
  const TPassInputs in = frmFileName.PassInputs();
  EXPECT_EQ(in.FileName, "MyFont.fnt");
  EXPECT_EQ(in.FirstCode, 128);
  EXPECT_EQ(in.LastCode, 255);
  EXPECT_TRUE(in.Options.SelectDraftMode && in.Options.CopyRomToRam &&
              in.Options.SelectUserDefinedSet && in.Options.EnableUpperControlCodes &&
              in.Options.DefineUserDefinedCharacters);
  EXPECT_TRUE(frmFileName.bOk->isEnabled());
  EXPECT_TRUE(frmFileName.bOk->isDefault());

  EXPECT_EQ(
      TabChain(frmFileName.editFileName),
      (std::vector<QString>{"editFileName", "seditFirstCode", "seditLastCode", "cb1", "cb5", "cb2",
                            "cb3", "cb4", "bOk", "bExit", "bOpen", "bFromFont", "bSend"}));
}

TEST_F(Pages, UncheckingCopyRomToRamRemovesOnlyThatCommand) {
  frmFileName.cb5->setChecked(false);
  const HeaderOptions o = frmFileName.PassInputs().Options;
  EXPECT_FALSE(o.CopyRomToRam);
  EXPECT_TRUE(o.SelectDraftMode && o.SelectUserDefinedSet && o.EnableUpperControlCodes &&
              o.DefineUserDefinedCharacters);
}

TEST_F(Pages, NextIsEnabledForANameAndAnOrderedRange) {
  QPushButton* next = frmFileName.bOk;
  TypeInto(frmFileName.editFileName, "");
  EXPECT_FALSE(next->isEnabled());
  TypeInto(frmFileName.seditFirstCode, "40");
  EXPECT_FALSE(next->isEnabled()) << "a code change keeps an empty name disabled";
  TypeInto(frmFileName.editFileName, "   ");
  EXPECT_TRUE(next->isEnabled()) << "blanks are a name";

  const QSize size = frmFileName.size();
  EXPECT_TRUE(frmFileName.lRangeError->text().isEmpty());
  TypeInto(frmFileName.seditFirstCode, "200");
  TypeInto(frmFileName.seditLastCode, "100");
  EXPECT_FALSE(next->isEnabled());
  EXPECT_FALSE(frmFileName.bFromFont->isEnabled());
  EXPECT_EQ(frmFileName.lRangeError->text(), "Код первого символа больше кода последнего.")
      << "one line says why";
  EXPECT_EQ(frmFileName.size(), size);
  TypeInto(frmFileName.seditLastCode, "200");
  EXPECT_TRUE(next->isEnabled());
  EXPECT_TRUE(frmFileName.lRangeError->text().isEmpty());
}

TEST_F(Pages, TypedCodesCountWithinTheRange) {
  struct Case {
    QString Typed;
    int Value;
  };
  for (const Case& c : {Case{"300", 255}, Case{"99999999999999999999", 255}, Case{"7", 32},
                        Case{"-5", 32}, Case{"", 32}, Case{"-", 32}, Case{"64", 64}}) {
    TypeInto(frmFileName.seditLastCode, c.Typed);
    EXPECT_EQ(frmFileName.seditLastCode->value(), c.Value) << c.Typed.toStdString();
  }
  TypeInto(frmFileName.seditLastCode, "12x");
  EXPECT_EQ(frmFileName.seditLastCode->text(), "12") << "letters cannot be typed";
}

TEST_F(Pages, TypingThreeHundredAndEnterRunsAPassEndingAt255) {
  TypeInto(frmFileName.seditFirstCode, "254");
  TypeInto(frmFileName.seditLastCode, "300");
  std::vector<QString> captions;
  auto next = [&](TfrmSymbol* page) {
    captions.push_back(page->lCode->text());
    Key(page, Qt::Key_Return);
  };
  Script.When<TfrmSymbol>(next).When<TfrmSymbol>(next).When<TfrmFinal>(
      [](TfrmFinal* page) { Key(page, Qt::Key_Escape); });
  QTest::keyClick(frmFileName.seditLastCode, Qt::Key_Return);

  EXPECT_EQ(captions, (std::vector<QString>{"Код: 254 \n\nСимвол: ■ \n(CP866)",
                                            "Код: 255 \n\nСимвол: неразрывный пробел \n(CP866)"}));
  const std::string file = ReadFileBytes(FontFile);
  ASSERT_EQ(file.size(), FontFileSize(2));
  EXPECT_EQ(file.substr(FirstDefinition - 2, 2), Bytes({254, 255}));
  EXPECT_EQ(Closed.count(), 1);
}

TEST_F(Pages, WholePassWithTheDefaultsWritesTheFont) {
  for (int code = 128; code <= 255; ++code) {
    Script.When<TfrmSymbol>([](TfrmSymbol* page) { Key(page, Qt::Key_Return); });
  }
  Script.When<TfrmFinal>([](TfrmFinal* page) { page->bOk->click(); });
  QTest::keyClick(frmFileName.editFileName, Qt::Key_Return);
  EXPECT_EQ(ReadFileBytes(FontFile).size(), 1554u);
  EXPECT_EQ(Closed.count(), 1);
  EXPECT_FALSE(frmFileName.isVisible());
}

TEST_F(Pages, BackFromTheFirstDrawingPageKeepsTheSetupInputs) {
  TypeInto(frmFileName.seditFirstCode, "65");
  TypeInto(frmFileName.seditLastCode, "90");
  frmFileName.cb3->setChecked(false);
  Script.When<TfrmSymbol>([](TfrmSymbol* page) {
    EXPECT_EQ(page->windowHandle()->title(), "Прорисовка символа");
    page->Button1->click();
  });
  frmFileName.bOk->click();
  EXPECT_TRUE(frmFileName.isVisible());
  EXPECT_EQ(Closed.count(), 0);
  const TPassInputs in = frmFileName.PassInputs();
  EXPECT_EQ(in.FileName, FontFile);
  EXPECT_EQ(in.FirstCode, 65);
  EXPECT_EQ(in.LastCode, 90);
  EXPECT_FALSE(in.Options.EnableUpperControlCodes);
  EXPECT_FALSE(std::filesystem::exists(FontFile));
}

TEST_F(Pages, TheDrawingAndFinalPagesAreBuiltWhenAPassFirstNeedsThemAndKept) {
  std::vector<std::unique_ptr<TfrmSymbol>> symbolPages;
  std::vector<std::unique_ptr<TfrmFinal>> finalPages;
  frmFileName.SetPages(
      [&]() -> TfrmSymbol& {
        return *symbolPages.emplace_back(std::make_unique<TfrmSymbol>(TApplication::RunGuarded));
      },
      [&]() -> TfrmFinal& {
        return *finalPages.emplace_back(
            std::make_unique<TfrmFinal>(frmFileName, Spooler, TApplication::RunGuarded));
      });
  TypeInto(frmFileName.seditFirstCode, "65");
  TypeInto(frmFileName.seditLastCode, "65");
  EXPECT_TRUE(symbolPages.empty());

  Script.When<TfrmSymbol>([](TfrmSymbol* page) { page->Button1->click(); });
  frmFileName.bOk->click();
  EXPECT_EQ(symbolPages.size(), 1u);
  EXPECT_TRUE(finalPages.empty()) << "no pass has reached the final page";

  auto next = [&](TfrmSymbol* page) {
    EXPECT_EQ(page, symbolPages.front().get());
    page->bOk->click();
  };
  Script.When<TfrmSymbol>(next)
      .When<TfrmFinal>([](TfrmFinal* page) { page->Button1->click(); })
      .When<TfrmSymbol>(next)
      .When<TfrmFinal>([&](TfrmFinal* page) {
        EXPECT_EQ(page, finalPages.front().get());
        page->bOk->click();
      });
  frmFileName.bOk->click();
  EXPECT_EQ(symbolPages.size(), 1u);
  EXPECT_EQ(finalPages.size(), 1u);
  EXPECT_EQ(Closed.count(), 1);
}

TEST_F(Pages, DrawingPageKeys) {
  TypeInto(frmFileName.seditFirstCode, "65");
  TypeInto(frmFileName.seditLastCode, "67");
  std::vector<int> shown;
  auto record = [&](TfrmSymbol* page) { shown.push_back(page->lCode->text().mid(5, 2).toInt()); };
  Script
      .When<TfrmSymbol>([&](TfrmSymbol* page) {
        record(page);
        Key(page, Qt::Key_Return);  // Next: focus starts on the grid, which leaves Enter to Next
      })
      .When<TfrmSymbol>([&](TfrmSymbol* page) {
        record(page);
        page->Button1->setFocus();
        Key(page, Qt::Key_Return);  // Enter presses the focused Back button
      })
      .When<TfrmSymbol>([&](TfrmSymbol* page) {
        record(page);
        Key(page, Qt::Key_Escape);  // Exit
      });
  frmFileName.bOk->click();
  EXPECT_EQ(shown, (std::vector<int>{65, 66, 65}));
  EXPECT_EQ(Closed.count(), 1);
  EXPECT_FALSE(std::filesystem::exists(FontFile));
}

TEST_F(Pages, FinalPageKeysAndCloseBox) {
  TypeInto(frmFileName.seditFirstCode, "65");
  TypeInto(frmFileName.seditLastCode, "65");
  auto next = [](TfrmSymbol* page) { page->bOk->click(); };
  Script.When<TfrmSymbol>(next)
      .When<TfrmFinal>([](TfrmFinal* page) {
        EXPECT_EQ(page->windowTitle(), "Создание шрифта завершено");
        page->Button1->setFocus();
        Key(page, Qt::Key_Return);  // Back
      })
      .When<TfrmSymbol>(next)
      .When<TfrmFinal>([](TfrmFinal* page) { page->close(); });  // the close box
  frmFileName.bOk->click();
  EXPECT_EQ(Closed.count(), 1);
  EXPECT_EQ(frmFinal.result(), mrCancel);

  // Esc on the final page is Finish.
  frmFileName.show();
  Script.When<TfrmSymbol>(next).When<TfrmFinal>([](TfrmFinal* page) { Key(page, Qt::Key_Escape); });
  frmFileName.bOk->click();
  EXPECT_EQ(frmFinal.result(), mrOk);
}

TEST_F(Pages, ExitAndCloseBoxOnTheSetupPageEndTheProgram) {
  Key(&frmFileName, Qt::Key_Escape);
  EXPECT_EQ(Closed.count(), 1);
  EXPECT_FALSE(frmFileName.isVisible());
  frmFileName.show();
  frmFileName.bExit->click();
  EXPECT_EQ(Closed.count(), 2);
}

TEST_F(Pages, FailedSaveIsShownAndTheLastDrawingPageStays) {
  TypeInto(frmFileName.seditFirstCode, "70");
  TypeInto(frmFileName.seditLastCode, "70");
  QString message;
  Script
      .When<TfrmSymbol>([&](TfrmSymbol* page) {
        // A directory where the file should go, after the check at the start.
        std::filesystem::create_directory(FontFile);
        page->bOk->click();
      })
      .When<QMessageBox>(Accept(&message))
      .When<TfrmSymbol>([](TfrmSymbol* page) { page->bExit->click(); });
  frmFileName.bOk->click();
  EXPECT_TRUE(message.contains(QString::fromStdString(FontFile))) << message.toStdString();
  EXPECT_EQ(Closed.count(), 1);
}

// An object whose event handler fails, as a page's handler might.
class TFailingObject : public QObject {
 public:
  bool event(QEvent* e) override {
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
  Script.When<QMessageBox>(collect).When<QMessageBox>(collect);

  TFailingObject failing;
  QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
  TApplication::RunGuarded([] { throw std::runtime_error("ошибка в обработчике"); });
  QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 2, 10000);
  messages.sort();
  EXPECT_EQ(messages, (QStringList{"ошибка в обработчике", "сбой обработчика"}));
  EXPECT_TRUE(frmFileName.isVisible());
}

}  // namespace
