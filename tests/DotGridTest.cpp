#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QLayout>
#include <QPaintEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <optional>

#include "DotColours.h"
#include "DotGrid.h"
#include "DotGridFrame.h"
#include "FontBytes.h"
#include "Symbol.h"
#include "SymbolOverview.h"
#include "WizardUi.h"

namespace {

using TCell = std::optional<std::pair<int, int>>;

// The grid alone: what it is told to show, what a click, a drag or a key
// does to its dots, and what it tells the page.
class DotGrid : public ::testing::Test {
 protected:
  void Release(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(&Grid, button, Qt::NoModifier, QPoint(x, y));
  }
  // Pressed at `from`, moved through `through`, released at the last point.
  void Drag(QPoint from, const std::vector<QPoint>& through) {
    QTest::mousePress(&Grid, Qt::LeftButton, Qt::NoModifier, from);
    for (const QPoint& at : through) QTest::mouseMove(&Grid, at);
    QTest::mouseRelease(&Grid, Qt::LeftButton, Qt::NoModifier, through.back());
  }
  // The dots each change started from, in order.
  std::vector<TDots> Befores() const {
    std::vector<TDots> befores;
    for (const QList<QVariant>& change : Changes) befores.push_back(change[0].value<TDots>());
    return befores;
  }

  TDotGrid Grid;
  QSignalSpy Changes{&Grid, &TDotGrid::DotsChanged};
};

// Column c is centred at x = 10c, the first and last take the picture's
// edges; the bands are 20 pixels, row 8 on top. The bottom pixel row and
// points outside the picture name no dot.
TEST_F(DotGrid, APointOfThePictureNamesTheNearestColumnAndItsBand) {
  const std::pair<QPoint, TCell> cases[] = {
      {{0, 0}, {{1, 8}}},      {{4, 19}, {{1, 8}}},     {{14, 30}, {{1, 7}}},
      {{15, 30}, {{2, 7}}},    {{24, 30}, {{2, 7}}},    {{25, 30}, {{3, 7}}},
      {{104, 100}, {{10, 3}}}, {{105, 100}, {{11, 3}}}, {{118, 150}, {{11, 1}}},
      {{120, 159}, {{11, 1}}}, {{60, 160}, {}},         {{-1, 50}, {}},
      {{121, 50}, {}},         {{50, -1}, {}},          {{50, 161}, {}},
  };
  for (const auto& [point, cell] : cases) {
    EXPECT_EQ(TDotGrid::PointToCell(point.x(), point.y()), cell) << point.x() << "," << point.y();
  }
  EXPECT_EQ(TDotGrid::DotBox(1, 8), QRect(0, 0, 20, 20));
  EXPECT_EQ(TDotGrid::DotBox(6, 1), QRect(50, 140, 20, 20));
  EXPECT_EQ(TDotGrid::DotBox(11, 5), QRect(100, 60, 20, 20));
  EXPECT_EQ(Grid.size(), QSize(121, 161));
}

TEST_F(DotGrid, AReleaseOfAnyButtonTurnsTheDotUnderItOverAndSaysSoOnce) {
  Release(30, 70);  // column 3, band 4 from the top: row 5
  Release(118, 150, Qt::RightButton);
  Release(14, 30, Qt::MiddleButton);
  EXPECT_EQ(Grid.Dots(), Dots({{3, 5}, {11, 1}, {1, 7}}));
  Release(30, 70);
  EXPECT_EQ(Grid.Dots(), Dots({{11, 1}, {1, 7}})) << "the second release clears it";
  EXPECT_EQ(Befores(), (std::vector<TDots>{TDots{}, Dots({{3, 5}}), Dots({{3, 5}, {11, 1}}),
                                           Dots({{3, 5}, {11, 1}, {1, 7}})}));
}

TEST_F(DotGrid, ReleasesThatNameNoDotAndShownDotsChangeNothing) {
  Grid.SetDots(Dots({{4, 4}}));
  Release(60, 160);  // the bottom pixel row
  // Pressed on a dot, released outside the picture without entering another.
  for (QPoint out : {QPoint(-3, 50), QPoint(121, 50), QPoint(50, -1), QPoint(50, 170)}) {
    QTest::mousePress(&Grid, Qt::LeftButton, Qt::NoModifier, QPoint(60, 80));
    QTest::mouseRelease(&Grid, Qt::LeftButton, Qt::NoModifier, out);
  }
  EXPECT_EQ(Grid.Dots(), Dots({{4, 4}}));
  EXPECT_EQ(Changes.count(), 0) << "showing dots is no change, and neither is a miss";
}

// A drag gives every dot it passes the first dot's new state, skipping none
// on a quick move, and is one change when it ends.
TEST_F(DotGrid, ADragPaintsOrErasesEveryDotOnTheWayAsOneChange) {
  Drag({5, 10}, {{15, 10}, {45, 12}});
  const TDots row8 = Dots({{1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}});
  EXPECT_EQ(Grid.Dots(), row8);
  // From a set dot it erases, down column 3 and out of the picture.
  Drag({25, 10}, {{25, 30}, {25, 50}, {25, 400}});
  EXPECT_EQ(Grid.Dots(), Dots({{1, 8}, {2, 8}, {4, 8}, {5, 8}}));
  EXPECT_EQ(Befores(), (std::vector<TDots>{TDots{}, row8}));
  // Moves within the pressed dot are a click.
  Drag({105, 150}, {{108, 155}, {112, 148}});
  EXPECT_TRUE(IsSet(Grid.Dots(), 11, 1));
  EXPECT_EQ(Changes.count(), 3);
}

TEST_F(DotGrid, ACodeLeftToThePrinterTakesNoInput) {
  Grid.SetDots(Dots({{2, 2}}));
  Grid.SetLeftToPrinter(true);
  Release(30, 70);
  Drag({5, 10}, {{45, 10}});
  Grid.ToggleDot(6, 6);
  Grid.setFocus();
  QTest::keyClick(&Grid, Qt::Key_Space);
  EXPECT_EQ(Grid.Dots(), Dots({{2, 2}}));
  EXPECT_EQ(Changes.count(), 0);
  Grid.SetLeftToPrinter(false);
  Release(30, 70);
  EXPECT_EQ(Grid.Dots(), Dots({{2, 2}, {3, 5}}));
}

// What the grid shows is its dots: red where they are set, grey while the
// printer keeps the code, the background where neither the dot nor a
// neighbour of its row, which overlaps it by half, is set.
TEST_F(DotGrid, TheDotsItShowsAreItsDots) {
  const TDots dots = Dots({{1, 8}, {6, 4}, {11, 1}, {3, 1}});
  Grid.SetDots(dots);
  const auto set = [&](int c, int r) { return c >= 1 && c <= 11 && IsSet(dots, c, r); };
  for (const QColor& colour : {clRed, LeftToPrinterColor}) {
    const QImage shown = Grid.grab().toImage();
    for (int c = 1; c <= Esc9Pin.Columns; ++c) {
      for (int r = 1; r <= Esc9Pin.Rows; ++r) {
        const QColor centre = shown.pixelColor(TDotGrid::DotBox(c, r).center());
        if (set(c, r)) {
          EXPECT_EQ(centre, colour) << c << "," << r;
        } else if (!set(c - 1, r) && !set(c + 1, r)) {
          EXPECT_EQ(centre, Grid.palette().color(QPalette::Base)) << c << "," << r;
        }
      }
    }
    Grid.SetLeftToPrinter(true);
  }
}

// Records the regions the picture is asked to repaint.
class TPaintSpy : public QObject {
 public:
  QRegion Painted;
  bool eventFilter(QObject*, QEvent* e) override {
    // Regions are added up, because one change may arrive as several paint events. The cast holds
    // only after the check of the type.
    if (e->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(e)->region();
    // Returning false passes the event on, so the grid still paints itself.
    return false;
  }
};

TEST_F(DotGrid, ATurnRepaintsOnlyTheDotAndItsRowNeighbours) {
  Grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
  TPaintSpy spy;
  Grid.installEventFilter(&spy);
  QTest::qWait(20);
  spy.Painted = QRegion();
  Release(50, 70);  // column 5, row 5: its box is 40..59 x 60..79
  QTRY_VERIFY(!spy.Painted.isEmpty());
  EXPECT_EQ(spy.Painted.boundingRect(), QRect(30, 60, 40, 20));
  Grid.removeEventFilter(&spy);
}

// The drawing page around the grid: the bound record and the notes beside it.
class DrawingPage : public ::testing::Test {
 protected:
  DrawingPage() { Page.SetCurrSymbol(Record); }

  void Release(int x, int y) { QTest::mouseClick(Grid, Qt::LeftButton, Qt::NoModifier, {x, y}); }
  QString Adjacent() const { return Child<QLabel>(&Page, "lAdjacent")->text(); }

  TESymbol Record{65};
  TfrmSymbol Page{Cp866()};
  TDotGrid* Grid = Child<TDotGrid>(&Page, "imageSymbol");
};

TEST_F(DrawingPage, TheGridDrawsOnTheBoundRecordAndShowsEachRecordsOwnDots) {
  Release(10, 10);
  Release(110, 150);
  EXPECT_EQ(Record.Dots, Dots({{1, 8}, {11, 1}}));
  TESymbol fresh(66);
  Page.SetCurrSymbol(fresh);
  EXPECT_EQ(Grid->Dots(), TDots{});
  Grid->SetDots(Dots({{1, 1}}));
  EXPECT_EQ(fresh.Dots, TDots{}) << "only a change reaches the record";
  Page.SetCurrSymbol(Record);
  EXPECT_EQ(Grid->Dots(), Dots({{1, 8}, {11, 1}}));
}

TEST_F(DrawingPage, AdjacentDotsAreNamedBesideTheGridAndTheWarningGoesWithThem) {
  EXPECT_EQ(Adjacent(), "");
  Release(30, 70);  // column 3, row 5
  Release(50, 70);  // column 5: not adjacent
  EXPECT_EQ(Adjacent(), "");
  Release(40, 70);  // column 4
  EXPECT_TRUE(Adjacent().startsWith("Строка 5: точки в соседних столбцах"))
      << Adjacent().toStdString();
  Release(40, 70);
  EXPECT_EQ(Adjacent(), "");
  Release(60, 150);  // column 6, row 1
  Release(70, 150);
  EXPECT_EQ(Adjacent(), "Строка 1: точки в соседних столбцах 6 и 7 — принтер не напечатает обе.");
  TESymbol fresh(66);
  Page.SetCurrSymbol(fresh);
  EXPECT_EQ(Adjacent(), "") << "each character has its own warning";

  // A warning for every row scrolls rather than moving the buttons under the mouse.
  Page.show();
  Page.layout()->activate();
  const QSize before = Page.sizeHint();
  TESymbol pairs(67);
  for (int r = 1; r <= 8; ++r) pairs.Dots[0][r - 1] = pairs.Dots[1][r - 1] = 1;
  Page.SetCurrSymbol(pairs);
  Page.layout()->activate();
  EXPECT_EQ(Adjacent().count("Строка"), 8);
  EXPECT_EQ(Page.sizeHint(), before);
}

// How many pixels of the picture have the colour.
int PixelsOf(const QImage& image, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour;
  }
  return count;
}

// The keyboard's place shows at a glance, in the desktop's selection colour:
// a ring round the grid and the overview that have the focus, and round the
// grid's current dot, set or not; none without the focus.
TEST(FocusMarks, TheGridTheCursorAndTheOverviewShowTheFocus) {
  QWidget page;
  auto* frame = new TDotGridFrame(&page);
  auto* overview = new TSymbolOverview(Cp866(), &page);
  auto* layout = new QHBoxLayout(&page);
  layout->addWidget(frame);
  layout->addWidget(overview);
  overview->SetCharacters(128, std::vector<TSymbolState>(16));
  TDotGrid* grid = frame->Grid();
  grid->SetDots(Dots({{1, 8}}));
  page.show();
  page.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  const QColor selection = page.palette().color(QPalette::Highlight);
  const auto cursorPixels = [&] {
    return PixelsOf(grid->grab(TDotGrid::DotBox(1, 8)).toImage(), selection);
  };

  grid->setFocus();
  QTRY_VERIFY(grid->hasFocus());
  EXPECT_GT(cursorPixels(), 20) << "on a set dot";
  // The ring round the grid lies between it and its numbers.
  EXPECT_GT(PixelsOf(frame->grab().toImage(), selection),
            2 * (TDotGrid::PictureWidth + TDotGrid::PictureHeight));
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_GT(PixelsOf(grid->grab(TDotGrid::DotBox(1, 7)).toImage(), selection), 20)
      << "on an empty dot";
  EXPECT_EQ(PixelsOf(overview->grab().toImage(), selection), 0);

  overview->setFocus();
  QTRY_VERIFY(overview->hasFocus());
  EXPECT_EQ(PixelsOf(grid->grab().toImage(), selection), 0);
  EXPECT_EQ(PixelsOf(frame->grab().toImage(), selection), 0);
  const QImage list = overview->viewport()->grab().toImage();
  EXPECT_GT(PixelsOf(list, selection), 2 * (list.width() + list.height()));
}

using DrawingPass = TWizardUi;

TEST_F(DrawingPass, DotsDrawnWithTheMouseReachTheFile) {
  Start(65, 66);
  auto click = [this](int x, int y) {
    QTest::mouseClick(Control("imageSymbol"), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  };
  click(10, 10);   // column 1, row 8
  click(60, 150);  // column 6, row 1
  Click("bOk");
  click(118, 70);  // column 11, row 5
  Click("Button1");
  EXPECT_EQ(Control<TDotGrid>("imageSymbol")->Dots(), Dots({{1, 8}, {6, 1}})) << "drawing kept";
  Click("bOk");
  Click("bOk");
  Click("bOk");
  const std::string file = ReadFileBytes(FontFile);
  ASSERT_EQ(file.size(), FontFileSize(2));
  EXPECT_EQ(file.substr(FirstDefinition), Bytes({0x87, 0x80, 0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0,  //
                                                 0x6B, 0,    0, 0, 0, 0, 0,    0, 0, 0, 0, 0x10}));
  EXPECT_EQ(Closed.count(), 1);
}

}  // namespace
