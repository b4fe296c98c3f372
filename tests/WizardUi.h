#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "Application.h"
#include "FakeSpooler.h"
#include "FileName.h"
#include "Final.h"
#include "ModalScript.h"
#include "QtPrinters.h"
#include "Symbol.h"
#include "TempDir.h"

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
