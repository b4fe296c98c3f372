#include <gtest/gtest.h>

#include <QImage>

#include "DotColours.h"
#include "FontFile.h"
#include "TestLineView.h"

namespace {

// Two characters as the writer saves them: 'A' with one dot top left (no
// descender: bottom pins), 'B' with two adjacent dots in row 1 (descender: top pins).
TEST(TestLineView, DrawsDotsWhereThePrinterPutsThem) {
  TSymbolList symbols;
  symbols.Build(65, 66);
  symbols.ForCode(65).Dots[0][7] = 1;
  symbols.ForCode(66).Dots[2][0] = 1;
  symbols.ForCode(66).Dots[3][0] = 1;
  // Enlarged, as the strip under the grid shows it, so that each dot is a few pixels.
  TTestLineView preview(TTestLineView::EnlargedInch, 2);
  preview.SetTestLine(PrintedTestLine(
      ParseDownloadFont(EncodeDownloadFont({}, 65, 66, symbols), "MyFont.fnt"), "AB"));

  EXPECT_EQ(preview.accessibleName(), "Предпросмотр пробной строки");
  EXPECT_EQ(preview.NoticeText(), "");
  ASSERT_DOUBLE_EQ(preview.HalfStep() / preview.RowStep(), 0.6);
  const double m = preview.Margin();
  const double h = preview.HalfStep();
  const double row = preview.RowStep();
  // Two cells of 12 half-steps, nine pin rows, a margin round them.
  EXPECT_EQ(preview.sizeHint(),
            QSize(static_cast<int>(std::ceil(2 * m + 24 * h)), static_cast<int>(2 * m + 9 * row)));

  const QImage image = preview.grab().toImage();
  auto at = [&](double halfSteps, double rows) {
    return image.pixelColor(static_cast<int>(m + halfSteps * h), static_cast<int>(m + rows * row));
  };
  // A dot is a row across; these are the centres of the pin rows and columns.
  EXPECT_EQ(at(0.5 / 0.6, 1.5), InkColor);    // 'A' on pin 2
  EXPECT_EQ(at(0.5 / 0.6, 0.5), PaperColor);  // pin 1 stays blank
  EXPECT_EQ(at(0.5 / 0.6, 0.05), PaperColor);
  EXPECT_EQ(at(14 + 0.5 / 0.6, 7.5), FoulInkColor);  // 'B' column 3 on pin 8
  EXPECT_EQ(at(15 + 0.5 / 0.6, 7.5), FoulInkColor);  // and column 4
  EXPECT_EQ(at(13 + 0.5 / 0.6, 7.5), PaperColor);    // column 2
  EXPECT_EQ(at(14 + 0.5 / 0.6, 8.5), PaperColor);    // pin 9
  // The baseline runs under pin 8 across both characters, below 'B''s dots.
  for (double x : {6.0, 18.0, 23.0}) EXPECT_EQ(at(x, 8), BaselineColor) << x;
  EXPECT_EQ(at(24 + 1, 8), PaperColor);
  // Round dots: the corner of a dot's square is (almost) paper, not ink.
  EXPECT_GT(image.pixelColor(static_cast<int>(m), static_cast<int>(m + row)).lightness(), 200);
}

// At the paper's own size a line holds the printer's 80 columns, 8 inches at
// 96 pixels an inch; the 81st character begins the next line.
TEST(TestLineView, ShowsThePapersWidthAtItsOwnSizeAndWrapsAt80Columns) {
  TSymbolList symbols;
  symbols.Build(65, 65);
  symbols.ForCode(65).Dots[5][4] = 1;
  const TDownloadFont font =
      ParseDownloadFont(EncodeDownloadFont({}, 65, 65, symbols), "MyFont.fnt");
  TTestLineView paper;
  paper.SetTestLine(PrintedTestLine(font, "A"));
  EXPECT_NEAR(paper.sizeHint().width() - 2 * paper.Margin(), 8 * 96, 1);
  const QSize one = paper.sizeHint();
  paper.SetTestLine(PrintedTestLine(font, std::string(81, 'A')));
  EXPECT_EQ(paper.TestLine().LineCount(), 2);
  EXPECT_EQ(paper.sizeHint().width(), one.width());
  EXPECT_NEAR(paper.sizeHint().height() - one.height(), TPrintedLine::LinePitch * paper.RowStep(),
              1);
  // The 81st character's dot is on the second line, under the first one's.
  const QImage image = paper.grab().toImage();
  const auto ink = [&](int line) {
    const int x = static_cast<int>(paper.Margin() + 5 * paper.HalfStep() + paper.RowStep() / 2);
    const int y =
        static_cast<int>(paper.Margin() + (line * TPrintedLine::LinePitch + 4.5) * paper.RowStep());
    return image.pixelColor(x, y).lightness() < 160;
  };
  EXPECT_TRUE(ink(0));
  EXPECT_TRUE(ink(1));
}

}  // namespace
