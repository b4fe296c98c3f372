#pragma once

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <vector>

#include "Application.h"
#include "Background.h"
#include "DotGrid.h"
#include "Dots.h"
#include "FakeSpooler.h"
#include "ModalAnswers.h"
#include "QtPrinters.h"
#include "Symbol.h"
#include "SymbolOverview.h"
#include "TempDir.h"
#include "Wizard.h"

// The control of this type and object name inside `parent`; fails the test
// when there is none.
template <typename T = QWidget>
T* Child(const QObject* parent, const char* name) {
  T* found = parent->findChild<T*>(name);
  EXPECT_NE(found, nullptr) << "no " << name;
  return found;
}

// The names of the controls that Tab visits from `first` round to it again, as
// the user meets them: hidden controls and a spin box's own line edit are left
// out, and so are those outside `first`'s page.
inline std::vector<QString> TabChain(QWidget* first, QWidget* page = nullptr) {
  std::vector<QString> chain;
  QWidget* w = first;
  do {
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(first->window()) &&
        !qobject_cast<QAbstractSpinBox*>(w->parent()) && (page == nullptr || page->isAncestorOf(w)))
      chain.push_back(w->objectName());
    w = w->nextInFocusChain();
  } while (w != first);
  return chain;
}

// What is wrong with the Alt keys of a page: the buttons and the labels of
// fields that take the focus that have none, and the keys that two controls share. Check boxes need
// none, but one they have must be their own.
inline std::vector<QString> MnemonicFaults(const QWidget* page) {
  std::vector<QString> faults;
  std::map<int, QString> owners;
  const auto take = [&](const QWidget* control, const QString& text, bool needed) {
    const QKeySequence key = QKeySequence::mnemonic(text);
    if (key.isEmpty()) {
      if (needed) faults.push_back(control->objectName() + " has no Alt key");
      return;
    }
    const auto [it, fresh] = owners.emplace(key[0].toCombined(), control->objectName());
    if (!fresh) faults.push_back(control->objectName() + " shares its Alt key with " + it->second);
  };
  for (const auto* button : page->findChildren<QAbstractButton*>()) {
    if (button->isVisibleTo(page) && !button->text().isEmpty())
      take(button, button->text(), qobject_cast<const QPushButton*>(button) != nullptr);
  }
  for (const auto* label : page->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(page)) continue;
    if (label->buddy() != nullptr) {
      take(label, label->text(), label->buddy()->focusPolicy() != Qt::NoFocus);
    } else if (!QKeySequence::mnemonic(label->text()).isEmpty()) {
      // Without a field to go to, the label shows its '&'.
      faults.push_back(label->objectName() + " has an Alt key but no field");
    }
  }
  return faults;
}

// Lets the print-service work started in the background end and hand its
// outcome to the page, as the event loop would.
inline void FinishBackgroundWork() {
  WaitForBackgroundWork();
  QCoreApplication::processEvents();
}

// The page a window shows: "frmFileName", "frmSymbol" or "frmFinal".
inline QString ShownPage(const QWidget& window) {
  for (const char* page : {"frmFileName", "frmSymbol", "frmFinal"}) {
    const auto* widget = window.findChild<QWidget*>(page);
    if (widget != nullptr && widget->isVisibleTo(&window)) return page;
  }
  return {};
}

// Replaces an edit's text as the user types it.
inline void TypeInto(QWidget* edit, const QString& text) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

// The program's window over a fake spooler, with the font saved in a private
// directory, shown on its setup page.
class TWizardUi : public ::testing::Test {
 protected:
  TWizardUi() {
    Edit("editFileName")->setText(QString::fromStdString(FontFile));
    Window.show();
  }

  // The page the window shows: "frmFileName", "frmSymbol" or "frmFinal".
  QString Shown() const { return ShownPage(Window); }

  QWidget* Page(const char* name) const { return Child<QWidget>(&Window, name); }
  QWidget* SetupPage() const { return Page("frmFileName"); }
  QWidget* SymbolPage() const { return Page("frmSymbol"); }
  QWidget* FinalPage() const { return Page("frmFinal"); }

  // A control of the page shown.
  template <typename T = QWidget>
  T* Control(const char* name) const {
    return Child<T>(Page(Shown().toUtf8().constData()), name);
  }
  QLineEdit* Edit(const char* name) const { return Child<QLineEdit>(SetupPage(), name); }
  QAbstractSpinBox* Spin(const char* name) const {
    return Child<QAbstractSpinBox>(SetupPage(), name);
  }
  void Click(const char* name) const { Control<QAbstractButton>(name)->click(); }

  // The drawing page's caption and code.
  QString Caption() const { return Child<QLabel>(SymbolPage(), "lCode")->text(); }
  int ShownCode() const { return Caption().section(' ', 1, 1).trimmed().toInt(); }

  // Where keys go: the focused control of the window, or the window itself.
  QWidget* Focused() const {
    QWidget* w = Window.focusWidget();
    return w != nullptr ? w : const_cast<TfrmWizard*>(&Window);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) const {
    QTest::keyClick(Focused(), key, mods);
  }

  void Range(int first, int last) const {
    TypeInto(Spin("seditFirstCode"), QString::number(first));
    TypeInto(Spin("seditLastCode"), QString::number(last));
  }

  // From the drawing page to a code of the range, as a click in the overview does.
  void GoTo(int code) const {
    auto* list = Child<TSymbolOverview>(SymbolPage(), "listSymbols");
    QListWidgetItem* item = list->item(code - list->FirstCode());
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(item).center());
  }

  // A code's dots and whether it is left to the printer, as the drawing page
  // shows them; from the setup page through a pass and back to it.
  TSymbolState CodeState(int code) {
    const bool fromSetup = Shown() == "frmFileName";
    if (fromSetup) Child<QPushButton>(SetupPage(), "bOk")->click();
    GoTo(code);
    const TSymbolState state{Child<TDotGrid>(SymbolPage(), "imageSymbol")->Dots(),
                             Child<QCheckBox>(SymbolPage(), "cbLeftToPrinter")->isChecked()};
    if (fromSetup) {
      GoTo(Child<TSymbolOverview>(SymbolPage(), "listSymbols")->FirstCode());
      Child<QPushButton>(SymbolPage(), "Button1")->click();
    }
    return state;
  }

  // From the setup page to the drawing page of the range's first code.
  void Start(int first, int last) {
    Range(first, last);
    Child<QPushButton>(SetupPage(), "bOk")->click();
    EXPECT_EQ(Shown(), "frmSymbol");
  }

  TTempDir Dir;
  std::string FontFile = Dir / "MyFont.fnt";
  TFakeSpooler Spooler;
  TfrmWizard Window{[this]() -> TSpooler& { return Spooler; }};
  QSignalSpy Closed{&Window, &TfrmWizard::Closed};
};
