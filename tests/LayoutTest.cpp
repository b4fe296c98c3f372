#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <filesystem>
#include <tuple>

#include "FontFile.h"
#include "FontFill.h"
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

  // Lays the page out as it will be shown and lists what is wrong with it.
  static std::vector<std::string> Shown(QDialog& page) {
    page.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto faults = LayoutFaults(&page);
    EXPECT_EQ(page.minimumSize(), page.maximumSize())
        << "resizable " << page.objectName().toStdString();
    // A page larger than the (small, test) screen is kept on it instead.
    const QScreen* screen = page.screen();
    if (screen != nullptr && screen->availableGeometry().contains(page.frameGeometry())) {
      const QPoint offCentre = page.frameGeometry().center() - screen->availableGeometry().center();
      EXPECT_LE(offCentre.manhattanLength(), 2)
          << "not centred " << page.objectName().toStdString();
    }
    page.hide();
    return faults;
  }

  QFont Saved;
};

TEST_P(PageLayout, EveryTextIsWholeAndNoControlsOverlap) {
  TTempDir dir;
  TFakeSpooler spooler;
  TfrmFileName frmFileName;
  TfrmSymbol frmSymbol;
  TfrmFinal frmFinal{frmFileName, spooler};
  frmFileName.SetPages(frmSymbol, frmFinal);
  // The longest caption and a long path: they must wrap, not be cut.
  frmSymbol.lCode->setText(std::get<1>(GetParam()).LongestCaption);
  const std::string font = dir / "шрифты/для/матричного/принтера/Epson LX-300/Кириллица.fnt";
  frmFileName.editFileName->setText(QString::fromStdString(font));

  using Faults = std::vector<std::string>;
  EXPECT_EQ(Shown(frmFileName), Faults{});
  EXPECT_EQ(Shown(frmSymbol), Faults{});
  EXPECT_EQ(Shown(frmFinal), Faults{}) << "no file: the reason in place of the preview";
  // The preview with a two-sentence notice above it.
  std::filesystem::create_directories(std::filesystem::path(font).parent_path());
  TSymbolList symbols;
  symbols.Build(128, 255);
  HeaderOptions options;
  options.SelectUserDefinedSet = options.EnableUpperControlCodes = false;
  WriteDownloadFile(font, options, 128, 255, symbols);
  EXPECT_EQ(Shown(frmFinal), Faults{}) << "the preview";
  EXPECT_TRUE(frmFinal.lNotice->isVisibleTo(&frmFinal));
  EXPECT_TRUE(frmFinal.scrollTestLine->isVisibleTo(&frmFinal));
  // The fill dialog with its longest texts: a character drawn and some missing.
  TSymbolList drawn;
  drawn.Build(32, 255);
  drawn.ForCode(130).Dots[0][0] = 1;
  TfrmFontFill frmFontFill(drawn, 32, 255);
  frmFontFill.comboFont->setCurrentFont(QFont("Standard Symbols PS"));
  EXPECT_EQ(Shown(frmFontFill), Faults{});
  EXPECT_EQ(frmSymbol.imageSymbol->size(), QSize(TDotGrid::PictureWidth, TDotGrid::PictureHeight))
      << "the grid keeps its picture size";
  // Sending without a pass: the printer asked for, then the confirmation.
  spooler.List = {{"Epson-LX-300-Plus-II-in-the-workshop/draft"}, 0};
  TfrmSend frmSend(font, spooler);
  EXPECT_EQ(Shown(frmSend), Faults{});
  frmFileName.lStatus->setText(
      QString::fromStdString(SentMessage({"Epson-LX-300-Plus-II-in-the-workshop/draft", 12345})));
  frmFileName.lStatus->show();
  EXPECT_EQ(Shown(frmFileName), Faults{}) << "with the confirmation";
  // A text queue: the devices listed, then what was made.
  TfrmTextPrinter frmTextPrinter(font, spooler);
  EXPECT_EQ(Shown(frmTextPrinter), Faults{});
  frmTextPrinter.lStatus->setText(QString::fromStdString(
      AddTextPrinter(spooler, {"Epson-LX-300-Plus-II-in-the-workshop",
                               "usb://EPSON/LX-300+?serial=L01234567", font, true})));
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

TEST(PageLayoutScale, GridStaysSharpAtAnyScale) {
  TfrmSymbol page;
  TESymbol record(65);
  record.Dots[2][4] = 1;
  page.SetCurrSymbol(record);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  const QImage shown = page.imageSymbol->grab().toImage();
  const qreal ratio = page.imageSymbol->devicePixelRatioF();
  EXPECT_EQ(shown.size(),
            QSize(qRound(TDotGrid::PictureWidth * ratio), qRound(TDotGrid::PictureHeight * ratio)));
  // Smoothing would blend red into the background; a sharp copy has only picture colours.
  const QImage& picture = page.imageSymbol->Picture();
  QSet<QRgb> pictureColours;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) pictureColours.insert(picture.pixel(x, y));
  }
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      ASSERT_TRUE(pictureColours.contains(shown.pixel(x, y) | 0xFF000000u))
          << "blended pixel at " << x << "," << y << " at scale " << ratio;
    }
  }
}

TEST(PageAccessibility, FieldsAreNamedByTheirLabelsAndTheGridSaysWhatItIs) {
  TfrmFileName frmFileName;
  TfrmSymbol frmSymbol;
  auto text = [](QWidget* w, QAccessible::Text which) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a != nullptr ? a->text(which) : QString("<none>");
  };
  EXPECT_EQ(text(frmFileName.editFileName, QAccessible::Name), "Имя файла:");
  EXPECT_EQ(text(frmFileName.seditFirstCode, QAccessible::Name), "Код 1-го символа:");
  EXPECT_EQ(text(frmFileName.seditLastCode, QAccessible::Name), "Код посл. символа:");
  EXPECT_EQ(text(frmSymbol.imageSymbol, QAccessible::Name), "Сетка точек символа");
  EXPECT_TRUE(text(frmSymbol.imageSymbol, QAccessible::Description).contains("11 столбцов"));
}

}  // namespace
