#include <gtest/gtest.h>

#include <QAccessible>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>
#include <filesystem>

#include "WizardUi.h"

// Reaching any code of the range from the drawing page, saving on the way,
// and pages that open where the last one was.

namespace {

class Reach : public TWizardUi {
 protected:
  void SetRange(int first, int last) {
    TypeInto(frmFileName.seditFirstCode, QString::number(first));
    TypeInto(frmFileName.seditLastCode, QString::number(last));
  }
  // Shortcuts work in the active window, which a page becomes a little after it
  // shows, or again after a modal window of its own closed.
  static void Press(QWidget* page, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    page->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(page));
    QTest::keyClick(Focused(page), key, mods);
  }
  // A key whose command opens a modal window, which the script's next step answers.
  static void PressLater(QWidget* page, Qt::Key key, Qt::KeyboardModifiers mods) {
    QTimer::singleShot(0, page, [=] { Press(page, key, mods); });
  }
  static void ClickOverview(TfrmSymbol* page, int code) {
    TSymbolOverview* list = page->listSymbols;
    list->scrollToItem(list->item(code - list->FirstCode()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->CodeRect(code).center());
  }
  static QString Title(QWidget* page) { return page->windowHandle()->title(); }
  static QPoint NextAt(QWidget*, QPushButton* next) {
    return next->mapToGlobal(next->rect().center());
  }

  std::vector<int> Shown;
  std::function<void(TfrmSymbol*)> Record() {
    return [this](TfrmSymbol* page) { Shown.push_back(page->listSymbols->CurrentCode()); };
  }
};

TEST_F(Reach, OverviewClicksAndKeysGoToACodeAndThePassGoesOnFromThere) {
  SetRange(128, 255);
  auto at = [this](std::function<void(TfrmSymbol*)> act) {
    return [this, act](TfrmSymbol* page) {
      Shown.push_back(page->listSymbols->CurrentCode());
      EXPECT_EQ(page->focusWidget(), page->imageSymbol) << "the grid has the focus";
      act(page);
    };
  };
  QSize size;
  Script
      .When<TfrmSymbol>(at([&](TfrmSymbol* page) {
        size = page->size();
        ClickOverview(page, 160);
      }))
      .When<TfrmSymbol>(at([](TfrmSymbol* page) { Press(page, Qt::Key_PageDown); }))
      .When<TfrmSymbol>(at([](TfrmSymbol* page) { Press(page, Qt::Key_PageUp); }))
      .When<TfrmSymbol>(at([](TfrmSymbol* page) { Press(page, Qt::Key_End, Qt::ControlModifier); }))
      .When<TfrmSymbol>(at([&](TfrmSymbol* page) {
        Press(page, Qt::Key_PageDown);  // nothing after the last code
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(page->listSymbols->CurrentCode(), 255);
        EXPECT_EQ(page->size(), size) << "one size for every code";
        Press(page, Qt::Key_Home, Qt::ControlModifier);
      }))
      .When<TfrmSymbol>(at([](TfrmSymbol* page) {
        Press(page, Qt::Key_PageUp);  // nothing before the first
        EXPECT_TRUE(page->isVisible());
        // Enter on the focused item of the overview.
        page->listSymbols->setFocus();
        page->listSymbols->setCurrentRow(2);
        Press(page, Qt::Key_Return);
      }))
      .When<TfrmSymbol>(at([](TfrmSymbol* page) { page->Button1->click(); }))  // Back: 129
      .When<TfrmSymbol>(at([](TfrmSymbol* page) { Press(page, Qt::Key_Escape); }));
  frmFileName.bOk->click();
  EXPECT_EQ(Shown, (std::vector<int>{128, 160, 161, 160, 255, 128, 130, 129}));
  EXPECT_EQ(Closed.count(), 1);
}

TEST_F(Reach, NextOnTheLastCodeReachedByAJumpSavesAndEnds) {
  SetRange(128, 255);
  Script.When<TfrmSymbol>([](TfrmSymbol* page) { ClickOverview(page, 254); })
      .When<TfrmSymbol>([](TfrmSymbol* page) {
        Press(page, Qt::Key_Space);
        Press(page, Qt::Key_Return);
      })
      .When<TfrmSymbol>([](TfrmSymbol* page) { Press(page, Qt::Key_Return); })
      .When<TfrmFinal>([](TfrmFinal* page) { page->bOk->click(); });
  frmFileName.bOk->click();
  const std::string file = ReadFileBytes(FontFile);
  ASSERT_EQ(file.size(), 16u + 2 + 128 * 12);
  EXPECT_TRUE(IsSet(frmFileName.SymbolList.ForCode(254).Dots, 1, 8));
  EXPECT_EQ(file.substr(18 + 126 * 12, 2), Bytes({0x04, 0x80})) << "254's top-left dot";
}

TEST_F(Reach, TheOverviewIsAnAccessibleListOfEveryCode) {
  SetRange(128, 255);
  Script
      .When<TfrmSymbol>([](TfrmSymbol* page) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(page->listSymbols);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->role(), QAccessible::List);
        EXPECT_EQ(list->childCount(), 128);
        EXPECT_EQ(list->child(32)->text(QAccessible::Name), "160 а");
        EXPECT_EQ(list->child(0)->text(QAccessible::Name), "128 А");
        EXPECT_EQ(list->child(127)->text(QAccessible::Name), "255 неразрывный пробел");
        // Drawing shows in the overview at once.
        const QImage before = page->listSymbols->grab().toImage();
        Press(page, Qt::Key_Space);
        EXPECT_NE(page->listSymbols->grab().toImage(), before);
        Press(page, Qt::Key_Escape);
      })
      .When<QMessageBox>([](QMessageBox* box) {
        for (QAbstractButton* b : box->buttons()) {
          if (b->text() == "Нет") b->click();
        }
      });
  frmFileName.bOk->click();
}

TEST_F(Reach, CodesLeftToThePrinterLookApartInTheOverview) {
  SetRange(128, 131);
  frmFileName.SymbolList.Build(128, 131);
  frmFileName.SymbolList.ForCode(130).LeftToPrinter = true;
  frmFileName.SymbolList.MarkSaved();  // as a font opened from its file: Esc asks nothing
  Script.When<TfrmSymbol>([](TfrmSymbol* page) {
    auto picture = [page](int code) {
      return page->listSymbols->item(code - 128)->icon().pixmap(QSize(25, 33)).toImage();
    };
    EXPECT_EQ(picture(129), picture(131));
    EXPECT_NE(picture(130), picture(131));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(page->listSymbols);
    EXPECT_EQ(list->child(2)->text(QAccessible::Description), "оставлен принтеру");
    EXPECT_EQ(list->child(3)->text(QAccessible::Description), "");
    Press(page, Qt::Key_Escape);
  });
  frmFileName.bOk->click();
}

TEST_F(Reach, CtrlGTakesACodeOrACharacterAndRefusesTheRest) {
  SetRange(128, 255);
  QStringList messages;
  auto ask = [](TfrmSymbol* page) { PressLater(page, Qt::Key_G, Qt::ControlModifier); };
  auto type = [](const QString& text) {
    return [text](QInputDialog* dialog) {
      dialog->setTextValue(text);
      dialog->accept();
    };
  };
  auto refused = [&](QMessageBox* box) {
    messages << box->text();
    box->accept();
  };
  Script.When<TfrmSymbol>(ask)
      .When<QInputDialog>(type("160"))
      .When<TfrmSymbol>([&](TfrmSymbol* page) {
        Record()(page);
        ask(page);
      })
      .When<QInputDialog>(type("б"))
      .When<TfrmSymbol>([&](TfrmSymbol* page) {
        Record()(page);
        ask(page);
      })
      .When<QInputDialog>(type("300"))
      .When<QMessageBox>(refused)
      .When<TfrmSymbol>(ask)
      .When<QInputDialog>(type("A"))  // Latin A is 65
      .When<QMessageBox>(refused)
      .When<TfrmSymbol>(ask)
      .When<QInputDialog>(type("12x"))
      .When<QMessageBox>(refused)
      .When<TfrmSymbol>(ask)
      .When<QInputDialog>([](QInputDialog* dialog) { dialog->reject(); })
      .When<TfrmSymbol>([&](TfrmSymbol* page) {
        Record()(page);
        Press(page, Qt::Key_Escape);
      });
  frmFileName.bOk->click();
  EXPECT_EQ(Shown, (std::vector<int>{160, 161, 161}));
  EXPECT_EQ(messages,
            (QStringList{"Кода 300 нет в диапазоне 128–255.", "Кода 65 нет в диапазоне 128–255.",
                         "«12x» не код и не символ CP866."}));
}

TEST_F(Reach, SpaceDrawsAtOnceAndEnterStillMeansNext) {
  SetRange(65, 66);
  Script
      .When<TfrmSymbol>([](TfrmSymbol* page) {
        Press(page, Qt::Key_Space);  // the cursor's dot, column 1 of row 8
        Press(page, Qt::Key_Right);  // the cursor moves, not the focus
        Press(page, Qt::Key_Space);
        EXPECT_EQ(page->focusWidget(), page->imageSymbol);
        Press(page, Qt::Key_Return);
      })
      .When<TfrmSymbol>([](TfrmSymbol* page) {
        EXPECT_EQ(page->focusWidget(), page->imageSymbol);
        Press(page, Qt::Key_Return);
      })
      .When<TfrmFinal>([](TfrmFinal* page) { page->bOk->click(); });
  frmFileName.bOk->click();
  TDots drawn{};
  drawn[0][7] = drawn[1][7] = 1;
  EXPECT_EQ(frmFileName.SymbolList.ForCode(65).Dots, drawn);
  EXPECT_TRUE(std::filesystem::exists(FontFile));
}

TEST_F(Reach, CtrlSSavesTheWholeRangeAndStaysAndTheTitleShowsUnsavedDrawings) {
  SetRange(65, 67);
  Script
      .When<TfrmSymbol>([&](TfrmSymbol* page) {
        EXPECT_EQ(Title(page), "Прорисовка символа");
        Press(page, Qt::Key_Space);
        EXPECT_EQ(Title(page), "Прорисовка символа*");
        Press(page, Qt::Key_PageDown);
      })
      .When<TfrmSymbol>([&](TfrmSymbol* page) {
        EXPECT_EQ(Title(page), "Прорисовка символа*") << "any unsaved drawing counts";
        EXPECT_FALSE(std::filesystem::exists(FontFile));
        Press(page, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(page->listSymbols->CurrentCode(), 66);
        EXPECT_EQ(Title(page), "Прорисовка символа");
        const std::string file = ReadFileBytes(FontFile);
        ASSERT_EQ(file.size(), 16u + 2 + 36);
        EXPECT_EQ(file.substr(18, 2), Bytes({0x04, 0x80}));
        Press(page, Qt::Key_Escape);  // saved: leaving asks nothing
      });
  frmFileName.bOk->click();
  EXPECT_EQ(Closed.count(), 1);
}

TEST_F(Reach, AFolderThatDoesNotExistIsRefusedBeforeTheFirstDrawingPage) {
  const std::string name = (Dir.Path / "missing" / "MyFont.fnt").string();
  frmFileName.editFileName->setText(QString::fromStdString(name));
  QString message;
  Script.When<QMessageBox>([&](QMessageBox* box) {
    message = box->text();
    box->accept();
  });
  frmFileName.bOk->click();
  QTRY_VERIFY(!message.isEmpty());
  EXPECT_EQ(message, QString::fromStdString("Не удалось сохранить файл шрифта \"" + name +
                                            "\": " + std::strerror(ENOENT)));
  EXPECT_TRUE(frmFileName.isVisible());
  EXPECT_FALSE(frmSymbol.isVisible());
  EXPECT_FALSE(std::filesystem::exists(Dir.Path / "missing"));
  EXPECT_EQ(Closed.count(), 0);
}

TEST_F(Reach, EachPageOpensWithItsNextWhereTheLastPagesNextWas) {
  // The first page is centred.
  const QRect screen = frmFileName.screen()->availableGeometry();
  EXPECT_LE((frmFileName.frameGeometry().center() - screen.center()).manhattanLength(), 2);

  SetRange(65, 66);
  frmFileName.move(screen.topLeft() + QPoint(250, 200));
  const QPoint setupNext = NextAt(&frmFileName, frmFileName.bOk);
  QPoint next;
  Script
      .When<TfrmSymbol>([&](TfrmSymbol* page) {
        EXPECT_EQ(NextAt(page, page->bOk), setupNext);
        page->bOk->click();
      })
      .When<TfrmSymbol>([&](TfrmSymbol* page) {
        EXPECT_EQ(NextAt(page, page->bOk), setupNext);
        page->move(page->pos() - QPoint(30, 20));  // the user moves the page
        next = NextAt(page, page->bOk);
        page->bOk->click();
      })
      .When<TfrmFinal>([&](TfrmFinal* page) {
        EXPECT_EQ(NextAt(page, page->bOk), next);
        page->Button1->click();
      })
      .When<TfrmSymbol>([&](TfrmSymbol* page) {
        EXPECT_EQ(NextAt(page, page->bOk), next);
        page->Button1->click();
      })
      .When<TfrmSymbol>([&](TfrmSymbol* page) { page->Button1->click(); });
  frmFileName.bOk->click();
  EXPECT_TRUE(frmFileName.isVisible());
  EXPECT_EQ(NextAt(&frmFileName, frmFileName.bOk), next) << "back on the setup page";
}

}  // namespace
