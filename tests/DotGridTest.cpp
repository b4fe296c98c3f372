#include <gtest/gtest.h>

#include <QLayout>
#include <QPaintEvent>
#include <QPushButton>
#include <QTest>

#include "DotGrid.h"
#include "FontBytes.h"
#include "Symbol.h"
#include "WizardUi.h"

namespace {

const QColor Red(255, 0, 0);

// The drawing page with a record bound, and its grid.
class DotGrid : public ::testing::Test {
 protected:
  DotGrid() { Page.SetCurrSymbol(Record); }

  QColor Pixel(int x, int y) const { return Grid->Picture().pixelColor(x, y); }
  QColor Window() const { return Page.palette().color(QPalette::Base); }
  QImage Picture() const { return Grid->Picture(); }
  QString Adjacent() const { return Child<QLabel>(&Page, "lAdjacent")->text(); }

  void Release(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(Grid, button, Qt::NoModifier, QPoint(x, y));
  }
  // Pressed inside the picture, released at (x, y).
  void DragOutTo(int x, int y) {
    QTest::mousePress(Grid, Qt::LeftButton, Qt::NoModifier, QPoint(60, 80));
    QTest::mouseRelease(Grid, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  }
  bool Set(int c, int r) const { return Record.Dots[c - 1][r - 1] == 1; }

  TESymbol Record{65};
  TfrmSymbol Page{Cp866()};
  TDotGrid* Grid = Child<TDotGrid>(&Page, "imageSymbol");
};

TEST_F(DotGrid, EmptyGridHasRedLinesEvery20PixelsOnTheWindowColour) {
  EXPECT_EQ(Picture().size(), QSize(121, 161));
  for (int x = 0; x <= 120; x += 20) {
    for (int y : {0, 7, 80, 159}) EXPECT_EQ(Pixel(x, y), Red) << x << "," << y;
  }
  for (int y = 0; y <= 160; y += 20) {
    for (int x : {3, 50, 119}) EXPECT_EQ(Pixel(x, y), Red) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{10, 10}, {1, 1}, {119, 159}, {59, 99}, {61, 141}}) {
    EXPECT_EQ(Pixel(x, y), Window()) << x << "," << y;
  }
}

TEST_F(DotGrid, ReleaseSetsTheDotUnderItAsARedCircle) {
  Release(30, 70);  // column 3, band 4 from the top: row 5
  EXPECT_TRUE(Set(3, 5));
  // The circle fills the box 20..39 x 60..79 and leaves its corners.
  for (auto [x, y] : {std::pair{30, 70}, {21, 70}, {39, 70}, {30, 61}, {30, 79}}) {
    EXPECT_EQ(Pixel(x, y), Red) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{22, 62}, {38, 78}, {30, 81}, {41, 70}}) {
    EXPECT_EQ(Pixel(x, y), Window()) << x << "," << y;
  }
}

TEST_F(DotGrid, SecondReleaseAtTheSamePointRestoresThePicture) {
  Release(70, 30);
  const QImage before = Picture();
  Release(40, 50);
  EXPECT_TRUE(Set(4, 6));
  EXPECT_NE(Picture(), before);
  Release(40, 50);
  EXPECT_FALSE(Set(4, 6));
  EXPECT_EQ(Picture(), before);
}

TEST_F(DotGrid, ClearingADotLeavesItsNeighboursWhole) {
  Release(40, 70);
  Release(50, 70);
  Release(60, 70);
  Release(50, 70);
  EXPECT_TRUE(Set(4, 5) && !Set(5, 5) && Set(6, 5));
  EXPECT_EQ(Picture(), Painted(Dots({{4, 5}, {6, 5}})));
}

TEST_F(DotGrid, ColumnZonesAtTheEdgesAndAnyButton) {
  Release(118, 150);
  EXPECT_TRUE(Set(11, 1));
  Release(4, 0);
  EXPECT_TRUE(Set(1, 8));
  Release(120, 5, Qt::RightButton);
  EXPECT_TRUE(Set(11, 8));
  Release(14, 30, Qt::MiddleButton);
  EXPECT_TRUE(Set(1, 7));
  Release(15, 30, Qt::RightButton);
  EXPECT_TRUE(Set(2, 7));
  EXPECT_EQ(Picture(), Painted(Dots({{11, 1}, {1, 8}, {11, 8}, {1, 7}, {2, 7}})));
}

TEST_F(DotGrid, ReleasesThatNameNoDotChangeNothing) {
  Release(60, 80);
  const QImage before = Picture();
  const TESymbol saved = Record;
  Release(60, 160);  // the bottom pixel row
  for (auto [x, y] : {std::pair{-3, 50}, {121, 50}, {50, -1}, {50, 170}, {-30, -30}}) {
    DragOutTo(x, y);
  }
  EXPECT_EQ(Record.Dots, saved.Dots);
  EXPECT_EQ(Picture(), before);
}

TEST_F(DotGrid, BindingShowsTheRecordsOwnDots) {
  Release(10, 10);
  Release(110, 150);
  TESymbol fresh(66);
  Page.SetCurrSymbol(fresh);
  EXPECT_EQ(Picture(), Painted(TDots{}));
  Page.SetCurrSymbol(Record);
  EXPECT_EQ(Picture(), Painted(Dots({{1, 8}, {11, 1}})));
}

TEST_F(DotGrid, AdjacentDotsAreNamedBesideTheGridAndTheWarningGoesWithThem) {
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
  EXPECT_EQ(Picture(), Painted(TDots{})) << "the picture itself is unchanged";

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

TEST_F(DotGrid, EachChangeIsToldOnceWithTheDotsBefore) {
  QSignalSpy changes(Grid, &TDotGrid::DotsChanged);
  Release(30, 70);
  Release(30, 70);
  ASSERT_EQ(changes.count(), 2);
  EXPECT_EQ(changes[0][0].value<TDots>(), TDots{});
  EXPECT_EQ(changes[1][0].value<TDots>(), Dots({{3, 5}}));
  Release(60, 160);  // no dot
  EXPECT_EQ(changes.count(), 2);
  Grid->SetDots(Dots({{1, 1}}));
  EXPECT_EQ(changes.count(), 2) << "showing dots is no change";
  EXPECT_EQ(Record.Dots, TDots{}) << "only a change reaches the record";
}

// Records the regions the picture is asked to repaint.
class TPaintSpy : public QObject {
 public:
  QRegion Painted;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
};

TEST_F(DotGrid, ToggleRepaintsOnlyTheDotAndItsRowNeighbours) {
  Page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Page));
  TPaintSpy spy;
  Grid->installEventFilter(&spy);
  QTest::qWait(20);
  spy.Painted = QRegion();
  Release(50, 70);  // column 5, row 5: its box is 40..59 x 60..79
  QTRY_VERIFY(!spy.Painted.isEmpty());
  EXPECT_EQ(spy.Painted.boundingRect(), QRect(30, 60, 40, 20));
  Grid->removeEventFilter(&spy);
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
  EXPECT_EQ(Control<TDotGrid>("imageSymbol")->Picture().pixelColor(10, 10), Red) << "drawing kept";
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
