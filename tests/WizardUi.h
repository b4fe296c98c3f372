#pragma once

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "Application.h"
#include "Dots.h"
#include "FakeSpooler.h"
#include "FileName.h"
#include "Final.h"
#include "ModalScript.h"
#include "QtPrinters.h"
#include "Symbol.h"
#include "TempDir.h"

// The names of the controls that Tab visits from `first` round to it again, as
// the user meets them: hidden controls and a spin box's own line edit are left out.
inline std::vector<QString> TabChain(QWidget* first) {
  std::vector<QString> chain;
  QWidget* w = first;
  do {
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(first->window()) &&
        !qobject_cast<QAbstractSpinBox*>(w->parent()))
      chain.push_back(w->objectName());
    w = w->nextInFocusChain();
  } while (w != first);
  return chain;
}

// The picture a new drawing page shows after binding a record with these dots
// `binds` times. The clearing rectangle's outline takes the pen's colour:
// black on a new page, red after the first grid, and only the bottom-right
// corner pixel keeps it.
inline QImage Painted(const TDots& dots, int binds) {
  TESymbol record(65);
  record.Dots = dots;
  TfrmSymbol page;
  for (int i = 0; i < binds; ++i) page.SetCurrSymbol(record);
  return page.imageSymbol->Picture();
}

// The three pages wired as the program wires them, over a fake spooler, with
// the font saved in a private directory.
class TWizardUi : public ::testing::Test {
 protected:
  TWizardUi() {
    frmFileName.SetPages(frmSymbol, frmFinal);
    frmFileName.SetSpooler(Spooler);
    frmFileName.editFileName->setText(QString::fromStdString(FontFile));
    frmFileName.show();
  }

  // Where keys go: the focused control of the page, or the page itself.
  static QWidget* Focused(QWidget* page) {
    QWidget* w = page->focusWidget();
    return w != nullptr ? w : page;
  }
  static void Key(QWidget* page, Qt::Key key) { QTest::keyClick(Focused(page), key); }

  static void TypeInto(QWidget* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }

  TTempDir Dir;
  std::string FontFile = Dir / "MyFont.fnt";
  TFakeSpooler Spooler;
  TfrmFileName frmFileName{TApplication::RunGuarded};
  TfrmSymbol frmSymbol{TApplication::RunGuarded};
  TfrmFinal frmFinal{frmFileName, Spooler, TApplication::RunGuarded};
  QSignalSpy Closed{&frmFileName, &TfrmFileName::Closed};
  TModalScript Script;
};
