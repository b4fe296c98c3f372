#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <filesystem>
#include <tuple>

#include "DotColours.h"
#include "DotGrid.h"
#include "FontFile.h"
#include "FontFill.h"
#include "Language.h"
#include "SendFont.h"
#include "SendPage.h"
#include "TextPrinter.h"
#include "TextPrinterPage.h"
#include "WizardUi.h"

// Every page must show its texts whole with whatever font and display scale
// the desktop has. CTest runs this file at scale factor 1 and 2.

namespace {

struct TFontSetup {
  const char* Family;
  int PointSize;
};

// What the user might have set: the usual desktop fonts and a large one for the eyes.
void PrintTo(const TFontSetup& f, std::ostream* os) {
  *os << f.Family << " " << f.PointSize << " pt";
}

const TFontSetup FontSetups[] = {{"DejaVu Sans", 9}, {"Liberation Sans", 10}, {"DejaVu Sans", 14}};

// English texts are often longer than the Russian ones.
struct TLanguageSetup {
  const char* Language;
  const char* LongestCaption;  // of the drawing page's character
};

void PrintTo(const TLanguageSetup& l, std::ostream* os) { *os << l.Language; }

const TLanguageSetup LanguageSetups[] = {
    {"ru", "Код: 255 \n\nСимвол: неразрывный пробел \n(CP866)"},
    {"en", "Code: 255 \n\nCharacter: no-break space \n(CP866)"}};

bool IsControl(const QWidget* w) {
  // A spin box's or an editable combo box's own line edit is part of that control.
  if (qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) != nullptr ||
      qobject_cast<const QComboBox*>(w->parentWidget()) != nullptr) {
    return false;
  }
  return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QGroupBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
         qobject_cast<const QComboBox*>(w) || w->objectName() == "imageSymbol" ||
         w->objectName() == "Panel1";
}

QRect OnPage(const QWidget* w, const QWidget* page) {
  return QRect(w->mapTo(page, QPoint(0, 0)), w->size());
}

// A wrapped label breaks lines between words only: a longer word is cut.
bool WordsFit(const QLabel* label) {
  static const QRegularExpression breaks("[\\s\\x{200B}]+");
  for (const QString& word : label->text().split(breaks, Qt::SkipEmptyParts)) {
    if (label->fontMetrics().horizontalAdvance(word) > label->contentsRect().width()) return false;
  }
  return true;
}

// Controls smaller than their content needs, and controls that cover each other.
std::vector<std::string> LayoutFaults(QWidget* page) {
  std::vector<std::string> faults;
  auto name = [](const QWidget* w) {
    return w->objectName().toStdString() + " (" + w->metaObject()->className() + ")";
  };
  std::vector<QWidget*> controls;
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (w->isVisibleTo(page) && IsControl(w)) controls.push_back(w);
  }
  for (QWidget* w : controls) {
    // A scroll area shows part of its content by design.
    if (qobject_cast<const QAbstractScrollArea*>(w) != nullptr) continue;
    const auto* label = qobject_cast<const QLabel*>(w);
    const bool fits =
        label != nullptr && label->wordWrap()
            ? w->height() >= w->heightForWidth(w->width()) && WordsFit(label)
            : w->width() >= w->sizeHint().width() && w->height() >= w->sizeHint().height();
    if (!fits) faults.push_back(name(w) + " is cut off");
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      QWidget* a = controls[i];
      QWidget* b = controls[j];
      if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
      if (OnPage(a, page).intersects(OnPage(b, page))) {
        faults.push_back(name(a) + " overlaps " + name(b));
      }
    }
  }
  return faults;
}

class PageLayout : public ::testing::TestWithParam<std::tuple<TFontSetup, TLanguageSetup>> {
 protected:
  void SetUp() override {
    const TFontSetup setup = std::get<0>(GetParam());
    ASSERT_TRUE(QFontDatabase::families().contains(setup.Family)) << setup.Family;
    Saved = QApplication::font();
    QApplication::setFont(QFont(setup.Family, setup.PointSize));
    UseLanguage(std::get<1>(GetParam()).Language);
  }
  void TearDown() override {
    QApplication::setFont(Saved);
    UseLanguage("ru");
  }

  // Lays the window out as it will be shown and lists what is wrong with it.
  static std::vector<std::string> Shown(QWidget& window, bool firstShow = true) {
    window.show();
    // Where the window was put as it showed, before any later work (a dialog's
    // background search, say) changed its contents.
    const QRect placed = window.frameGeometry();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    auto faults = LayoutFaults(&window);
    // A dialog is wide enough for the desktop to show its title whole, in a
    // bold font, beside the title bar's buttons.
    if (qobject_cast<QDialog*>(&window) != nullptr) {
      QFont bold = window.font();
      bold.setBold(true);
      const QFontMetrics metrics(bold);
      if (window.width() < metrics.horizontalAdvance(window.windowTitle()) + 6 * metrics.height()) {
        faults.push_back("the title of " + window.objectName().toStdString() + " is cut off");
      }
    }
    EXPECT_EQ(window.minimumSize(), window.maximumSize())
        << "resizable " << window.objectName().toStdString();
    // A window larger than the (small, test) screen is kept on it instead.
    // The window is centred as it first shows; later pages keep its place.
    const QScreen* screen = window.screen();
    if (firstShow && screen != nullptr && screen->availableGeometry().contains(placed)) {
      const QPoint offCentre = placed.center() - screen->availableGeometry().center();
      EXPECT_LE(offCentre.manhattanLength(), 2)
          << "not centred " << window.objectName().toStdString();
    }
    window.hide();
    return faults;
  }

  QFont Saved;
};

TEST_P(PageLayout, EveryTextIsWholeAndNoControlsOverlap) {
  TTempDir dir;
  TFakeSpooler spooler;
  TfrmWizard window([&]() -> TSpooler& { return spooler; });
  // A long path: it must wrap or be shortened, not be cut.
  const std::string font = dir / "шрифты/для/матричного/принтера/Epson LX-300/Кириллица.fnt";
  std::filesystem::create_directories(std::filesystem::path(font).parent_path());
  Child<QLineEdit>(&window, "editFileName")->setText(QString::fromStdString(font));
  // The final page's notice: without ESC % 1 the printer prints its own characters.
  Child<QCheckBox>(&window, "cb2")->setChecked(false);
  TypeInto(Child<QAbstractSpinBox>(&window, "seditFirstCode"), "254");

  using Faults = std::vector<std::string>;
  EXPECT_EQ(Shown(window), Faults{}) << "the setup page";
  Child<QPushButton>(Child<QWidget>(&window, "frmFileName"), "bOk")->click();
  // The longest caption.
  Child<QPushButton>(Child<QWidget>(&window, "frmSymbol"), "bOk")->click();
  EXPECT_EQ(Child<QLabel>(&window, "lCode")->text(), std::get<1>(GetParam()).LongestCaption);
  EXPECT_EQ(Shown(window, false), Faults{}) << "the drawing page";
  EXPECT_EQ(Child<TDotGrid>(&window, "imageSymbol")->size(),
            QSize(TDotGrid::PictureWidth, TDotGrid::PictureHeight))
      << "the grid keeps its picture size";
  Child<QPushButton>(Child<QWidget>(&window, "frmSymbol"), "bOk")->click();
  EXPECT_EQ(Shown(window, false), Faults{}) << "the final page, its notice and preview";
  EXPECT_FALSE(Child<QLabel>(&window, "lNotice")->text().isEmpty());
  EXPECT_TRUE(Child<QWidget>(&window, "scrollTestLine")->isVisibleTo(&window));
  const QSize size = window.size();

  // The final page without its file: the reason in place of the preview.
  window.hide();
  TFontDocument missing;
  missing.SetFileName(dir / "missing.fnt");
  TfrmFinal final([&]() -> TSpooler& { return spooler; }, missing);
  final.ShowSavedFont();
  final.resize(size);
  final.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&final));
  EXPECT_EQ(LayoutFaults(&final), Faults{}) << "no file, in the window's size";
  // The fill dialog with its longest texts: a character drawn and some missing.
  TFontDocument drawn;
  drawn.SetRange(32, 255);
  drawn.Symbols().ForCode(130).Dots[0][0] = 1;
  TfrmFontFill frmFontFill(drawn);
  Child<QFontComboBox>(&frmFontFill, "comboFont")->setCurrentFont(QFont("Standard Symbols PS"));
  EXPECT_EQ(Shown(frmFontFill), Faults{});
  // Sending without a pass: the printer asked for.
  spooler.List = {{"Epson-LX-300-Plus-II-in-the-workshop/draft"}, 0};
  TFontDocument saved;
  saved.SetFileName(font);
  TfrmSend frmSend(saved, [&]() -> TSpooler& { return spooler; });
  EXPECT_EQ(Shown(frmSend), Faults{});
  // A text queue: the devices listed, then what was made.
  TfrmTextPrinter frmTextPrinter(font, spooler);
  EXPECT_EQ(Shown(frmTextPrinter), Faults{});
  Child<QLabel>(&frmTextPrinter, "lStatus")
      ->setText(
          QString::fromStdString(AddTextPrinter(spooler, {"Epson-LX-300-Plus-II-in-the-workshop",
                                                          "usb://EPSON/LX-300+?serial=L01234567",
                                                          font,
                                                          true,
                                                          {},
                                                          false,
                                                          false,
                                                          {},
                                                          DefaultGlyphSource})));
  EXPECT_EQ(Shown(frmTextPrinter), Faults{}) << "with what was made";
}

INSTANTIATE_TEST_SUITE_P(Fonts, PageLayout,
                         ::testing::Combine(::testing::ValuesIn(FontSetups),
                                            ::testing::ValuesIn(LanguageSetups)),
                         [](const auto& info) {
                           const TFontSetup& font = std::get<0>(info.param);
                           std::string name = std::string(font.Family) +
                                              std::to_string(font.PointSize) + "_" +
                                              std::get<1>(info.param).Language;
                           std::erase(name, ' ');
                           return name;
                         });

// The window keeps its place, and one size for each page, whatever the
// drawing page shows: the shortest and the longest captions, a code left to
// the printer with its notice, a warning for every row; and whatever the
// final page shows: a long sample text, a job sent.
TEST(PageLayoutSize, SameForEveryCodeAndNotice) {
  TTempDir dir;
  TFakeSpooler spooler;
  TfrmWizard window([&]() -> TSpooler& { return spooler; });
  Child<QLineEdit>(&window, "editFileName")->setText(QString::fromStdString(dir / "f.fnt"));
  Child<QCheckBox>(&window, "cb5")->setChecked(false);  // codes left to the printer need a notice
  TypeInto(Child<QAbstractSpinBox>(&window, "seditFirstCode"), "32");
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Where every page fits on the test's small screen, or stands at its corner.
  window.move(window.screen()->availableGeometry().topLeft());
  const QPoint place = window.pos();
  Child<QPushButton>(Child<QWidget>(&window, "frmFileName"), "bOk")->click();
  QApplication::processEvents();
  auto* page = Child<QWidget>(&window, "frmSymbol");
  QSize size = window.size();
  const auto same = [&](const char* what) {
    QApplication::processEvents();
    EXPECT_EQ(window.pos(), place) << what;
    EXPECT_EQ(window.size(), size) << what;
  };
  same("32, пробел");
  const QRect grid = Child<QWidget>(page, "Panel1")->geometry();
  auto* listSymbols = Child<QListWidget>(page, "listSymbols");
  auto go = [&](int code) {
    listSymbols->scrollToItem(listSymbols->item(code - 32));
    QTest::mouseClick(listSymbols->viewport(), Qt::LeftButton, Qt::NoModifier,
                      listSymbols->visualItemRect(listSymbols->item(code - 32)).center());
  };
  go(65);
  same("65, A");
  Child<QCheckBox>(page, "cbLeftToPrinter")->click();
  same("left to the printer, with the notice");
  go(66);
  auto* dots = Child<TDotGrid>(page, "imageSymbol");
  for (int r = 1; r <= 8; ++r) {
    QTest::mouseClick(dots, Qt::LeftButton, {}, TDotGrid::DotBox(1, r).center());
    QTest::mouseClick(dots, Qt::LeftButton, {}, TDotGrid::DotBox(2, r).center());
  }
  same("a warning for every row");
  go(255);
  same("255, неразрывный пробел");
  EXPECT_EQ(Child<QWidget>(page, "Panel1")->geometry(), grid) << "the grid stays in place";
  Child<QPushButton>(page, "bOk")->click();
  QApplication::processEvents();
  size = window.size();
  Child<QLineEdit>(&window, "editSampleText")->setText(QString(200, QChar(0x416)));
  same("the final page with a long sample text");
  Child<QPushButton>(&window, "bPrint")->click();
  FinishBackgroundWork();
  same("the final page with a job sent");
}

TEST(PageLayoutScale, GridStaysSharpAtAnyScale) {
  TfrmSymbol page(Cp866());
  TESymbol record(65);
  record.Dots[2][4] = 1;
  page.SetCurrSymbol(record);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  auto* grid = Child<TDotGrid>(&page, "imageSymbol");
  Child<QWidget>(&page, "bOk")->setFocus();  // no cursor over the picture
  const QImage shown = grid->grab().toImage();
  const qreal ratio = grid->devicePixelRatioF();
  EXPECT_EQ(shown.size(),
            QSize(qRound(TDotGrid::PictureWidth * ratio), qRound(TDotGrid::PictureHeight * ratio)));
  // Smoothing would blend red into the background; a sharp copy has only the
  // picture's two colours, the dots' and the grid's red and the background.
  const QSet<QRgb> pictureColours{clRed.rgb(), grid->palette().color(QPalette::Base).rgb()};
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      ASSERT_TRUE(pictureColours.contains(shown.pixel(x, y) | 0xFF000000u))
          << "blended pixel at " << x << "," << y << " at scale " << ratio;
    }
  }
}

TEST(PageAccessibility, FieldsAreNamedByTheirLabelsAndTheGridSaysWhatItIs) {
  TTempDir dir;
  TFakeSpooler spooler;
  TfrmWizard window([&]() -> TSpooler& { return spooler; });
  Child<QLineEdit>(&window, "editFileName")->setText(QString::fromStdString(dir / "f.fnt"));
  Child<QPushButton>(&window, "bOk")->click();
  auto text = [&](const char* name, QAccessible::Text which) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Child(&window, name));
    return a != nullptr ? a->text(which) : QString("<none>");
  };
  EXPECT_EQ(text("editFileName", QAccessible::Name), "Имя файла:");
  EXPECT_EQ(text("seditFirstCode", QAccessible::Name), "Код 1-го символа:");
  EXPECT_EQ(text("seditLastCode", QAccessible::Name), "Код посл. символа:");
  EXPECT_EQ(text("imageSymbol", QAccessible::Name), "Сетка точек символа");
  EXPECT_TRUE(text("imageSymbol", QAccessible::Description).contains("11 столбцов"));
}

}  // namespace
