#include <gtest/gtest.h>

#include <QAction>
#include <QMessageBox>
#include <QScrollArea>

#include "FontReader.h"
#include "TestLine.h"
#include "WizardUi.h"

namespace {

const QColor Red(255, 0, 0);

// Pictures alike but for the bottom-right pixel, which keeps the pen colour
// that painted before, as it always has.
bool SamePicture(QImage a, const QImage& b) {
  a.setPixelColor(a.width() - 1, a.height() - 1, b.pixelColor(b.width() - 1, b.height() - 1));
  return a == b;
}

QAction* MenuAction(TfrmSymbol* page, const QString& text) {
  for (QAction* action : page->imageSymbol->actions()) {
    if (action->text() == text) return action;
  }
  ADD_FAILURE() << "no command " << text.toStdString();
  return nullptr;
}

// Leaving a code, and the notice that comes with it, move nothing on the page,
// whichever character the page is first shown with.
TEST(LeftToPrinterLayout, PageKeepsItsSize) {
  const std::string notice = LeftToPrinterNotice({true, false, true, true, true}, true);
  TESymbol drawn(65);
  drawn.Dots[2][4] = 1;
  TESymbol kept(66);
  kept.LeftToPrinter = true;
  auto shown = [](TfrmSymbol& page, TESymbol& symbol) {
    page.SetCurrSymbol(symbol);
    page.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    QApplication::processEvents();
  };
  TfrmSymbol plain;
  shown(plain, drawn);
  TfrmSymbol withNotice;
  withNotice.SetPrinterNotice([&] { return notice; });
  shown(withNotice, kept);
  EXPECT_EQ(withNotice.size(), plain.size());
  EXPECT_EQ(withNotice.Panel1->geometry(), plain.Panel1->geometry());
  EXPECT_EQ(plain.Panel1->width(), plain.Panel1->sizeHint().width()) << "the panel hugs the grid";
  EXPECT_TRUE(withNotice.lAdjacent->text().startsWith(QString::fromStdString(notice)));

  shown(withNotice, drawn);
  EXPECT_EQ(withNotice.size(), plain.size());
}

using LeftToPrinterPage = TWizardUi;

TEST_F(LeftToPrinterPage, GreysTheGridTakesNoInputAndGoesThroughUndo) {
  TypeInto(frmFileName.seditFirstCode, "65");
  TypeInto(frmFileName.seditLastCode, "65");
  QString question;
  Script.When<TfrmSymbol>([&](TfrmSymbol* page) {
    // Shortcuts need the page active.
    page->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(page));
    TESymbol& symbol = frmFileName.SymbolList.ForCode(65);
    QTest::mouseClick(page->imageSymbol, Qt::LeftButton, {}, QPoint(30, 10));  // (3, 8)
    EXPECT_FALSE(page->cbLeftToPrinter->isChecked());
    EXPECT_FALSE(page->lLeftToPrinter->isVisibleTo(page));
    const QImage drawn = page->imageSymbol->Picture();

    page->cbLeftToPrinter->click();
    EXPECT_TRUE(symbol.LeftToPrinter);
    EXPECT_TRUE(MenuAction(page, "Оставить символ принтера")->isChecked());
    EXPECT_FALSE(MenuAction(page, "Очистить символ")->isEnabled());
    EXPECT_TRUE(page->lLeftToPrinter->isVisibleTo(page));
    // The same picture, every red pixel in another colour.
    const QImage greyed = page->imageSymbol->Picture();
    const QColor grey = greyed.pixelColor(30, 10);
    EXPECT_NE(grey, Red);
    EXPECT_NE(grey, drawn.pixelColor(50, 10)) << "differs from the background";
    int changed = 0;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        if (x == drawn.width() - 1 && y == drawn.height() - 1) continue;  // as SamePicture
        const bool red = drawn.pixelColor(x, y) == Red;
        ASSERT_EQ(greyed.pixelColor(x, y), red ? grey : drawn.pixelColor(x, y)) << x << "," << y;
        changed += red;
      }
    }
    EXPECT_GT(changed, 300);

    // No input: clicks, Space and the drawing commands change nothing.
    QTest::mouseClick(page->imageSymbol, Qt::LeftButton, {}, QPoint(10, 150));
    page->imageSymbol->setFocus();
    QTest::keyClick(page->imageSymbol, Qt::Key_Space);
    QTest::keyClick(page->imageSymbol, Qt::Key_Delete);
    EXPECT_EQ(page->imageSymbol->Picture(), greyed);
    EXPECT_EQ(symbol.Dots[2][7], 1);
    EXPECT_EQ(symbol.Dots[0][0], 0);

    QTest::keyClick(page->imageSymbol, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(symbol.LeftToPrinter);
    EXPECT_FALSE(page->cbLeftToPrinter->isChecked());
    EXPECT_TRUE(SamePicture(page->imageSymbol->Picture(), drawn));
    QTest::keyClick(page->imageSymbol, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(symbol.LeftToPrinter);
    EXPECT_TRUE(page->cbLeftToPrinter->isChecked());

    // The menu's command is the check box's.
    MenuAction(page, "Оставить символ принтера")->trigger();
    EXPECT_FALSE(symbol.LeftToPrinter);
    EXPECT_FALSE(page->cbLeftToPrinter->isChecked());
    EXPECT_TRUE(SamePicture(page->imageSymbol->Picture(), drawn));
    page->cbLeftToPrinter->click();
    page->bExit->click();
  });
  Script.When<QMessageBox>(Answer("Нет", &question));
  frmFileName.bOk->click();
  EXPECT_EQ(question, "Сохранить изменения в файле \"" + QString::fromStdString(FontFile) + "\"?");
}

TEST_F(LeftToPrinterPage, NothingDrawnIsNotSaved) {
  TypeInto(frmFileName.seditFirstCode, "65");
  TypeInto(frmFileName.seditLastCode, "66");
  QString error;
  QString question;
  Script
      .When<TfrmSymbol>([](TfrmSymbol* page) {
        page->cbLeftToPrinter->click();
        page->bOk->click();
      })
      .When<TfrmSymbol>([](TfrmSymbol* page) {
        page->cbLeftToPrinter->click();
        page->bOk->click();
      })
      .When<QMessageBox>(Answer("OK", &error))
      .When<TfrmSymbol>([](TfrmSymbol* page) {
        EXPECT_TRUE(page->cbLeftToPrinter->isChecked()) << "still on the last character";
        page->bExit->click();
      })
      .When<QMessageBox>(Answer("Нет", &question));
  frmFileName.bOk->click();
  EXPECT_EQ(error,
            "Шрифт не сохранен: все символы с кодами 65–66 оставлены принтеру, и файлу нечего "
            "описать. Нарисуйте хотя бы один символ.");
  EXPECT_FALSE(question.isEmpty());
  EXPECT_FALSE(std::filesystem::exists(FontFile));
}

// A file with two blocks opens with the codes between them left to the printer.
TEST_F(LeftToPrinterPage, OpeningAFileBringsBackTheCodesLeftToThePrinter) {
  TSymbolList symbols;
  symbols.Build(65, 70);
  symbols.ForCode(66).Dots[0][0] = 1;
  symbols.ForCode(67).LeftToPrinter = true;
  symbols.ForCode(68).LeftToPrinter = true;
  WriteDownloadFile(FontFile, {}, 65, 70, symbols);

  frmFileName.OpenFontFile(FontFile);
  const TSymbolList& list = frmFileName.SymbolList;
  EXPECT_EQ(frmFileName.seditFirstCode->value(), 65);
  EXPECT_EQ(frmFileName.seditLastCode->value(), 70);
  for (int code = 65; code <= 70; ++code) {
    EXPECT_EQ(list.ForCode(code).LeftToPrinter, code == 67 || code == 68) << code;
  }
  EXPECT_EQ(list.ForCode(66).Dots[0][0], 1);
  EXPECT_FALSE(list.Modified());
}

}  // namespace
