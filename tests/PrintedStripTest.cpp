/*
 * Checks the preview of a printed line in two ways: by measuring where the ink lies in a picture
 * of the strip, and by reading the cells and dots of the line it holds. The second test goes
 * through the drawing page, where a click on the grid has to reach the strip.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "DotGrid.h"
#include "PrintedStrip.h"
#include "Symbol.h"
#include "WizardUi.h"

namespace {

TESymbol Drawn(int code, std::initializer_list<std::pair<int, int>> dots) {
  TESymbol symbol(static_cast<std::uint8_t>(code));
  // Columns and rows are given from 1, while the array counts from 0.
  for (auto [c, r] : dots) symbol.Dots[c - 1][r - 1] = 1;
  return symbol;
}

// Where the ink is centred down the middle of a cell's column, in widget pixels.
double InkCentre(const TPrintedStrip& strip, const QImage& image, const TPrintedCell& cell,
                 int column) {
  // Column 6 begins five half steps from the cell's left edge; half a row step more aims at the
  // middle of a dot.
  const int x =
      qRound(strip.Margin() + (cell.X + column - 1) * strip.HalfStep() + strip.RowStep() / 2);
  double weight = 0, sum = 0;
  for (int y = 0; y < image.height(); ++y) {
    const QColor pixel = image.pixelColor(x, y);
    // Only the dots are darker than the blue line.
    if (qGray(pixel.rgb()) >= 64) continue;
    // Darker pixels weigh more, so smoothed edges shift the centre by less than a pixel.
    weight += 255 - qGray(pixel.rgb());
    sum += (255 - qGray(pixel.rgb())) * y;
  }
  // No row is negative, so -1 means that no ink was found.
  return weight > 0 ? sum / weight : -1;
}

}  // namespace

TEST(PrintedStrip, ACharacterWithDotsInRowsOneAndTwoIsDrawnOnePinHigher) {
  TPrintedStrip strip;
  EXPECT_EQ(strip.accessibleName(), "Как напечатает принтер");
  // The same dot in row 5; the second character also has one in row 1.
  strip.SetCharacters({Drawn(65, {{6, 5}}), Drawn(66, {{6, 5}, {2, 1}}), Drawn(67, {{6, 5}})}, 1);
  const QImage image = strip.grab().toImage();
  const auto& cells = strip.TestLine().Cells;
  ASSERT_EQ(cells.size(), 3u);
  const double plain = InkCentre(strip, image, cells[0], 6);
  ASSERT_GT(plain, 0);
  EXPECT_NEAR(InkCentre(strip, image, cells[1], 6), plain - strip.RowStep(), 0.5);
  EXPECT_NEAR(InkCentre(strip, image, cells[2], 6), plain, 0.5);
}

TEST(PrintedStrip, TheDrawingPageShowsEveryChangeBetweenTheNeighbours) {
  TESymbol record = Drawn(129, {});
  TESymbol left = Drawn(128, {{1, 8}});
  TESymbol right = Drawn(130, {{11, 8}});
  right.LeftToPrinter = true;
  TfrmSymbol page(Cp866());
  page.SetCurrSymbol(record);
  page.SetNeighbours({left}, {right});
  auto* strip = Child<TPrintedStrip>(&page, "imagePrinted");
  const TPrintedLine& shown = strip->TestLine();
  ASSERT_EQ(shown.Cells.size(), 3u);
  EXPECT_EQ(shown.Cells[1].Code, 129);
  EXPECT_TRUE(shown.Cells[2].LeftToPrinter) << "the printer's own character";
  // The left neighbour's dot is the only one: the middle character is empty, and the right one is
  // left to the printer.
  EXPECT_EQ(shown.Dots.size(), 1u);

  QTest::mouseClick(Child<TDotGrid>(&page, "imageSymbol"), Qt::LeftButton, {},
                    QPoint(60, 150));  // (6, 1)
  const TPrintedLine& changed = strip->TestLine();
  ASSERT_EQ(changed.Dots.size(), 2u);
  EXPECT_TRUE(changed.Cells[1].Descender);
  // Column 6 of the second cell lies one cell width plus five half steps from the start of the
  // line.
  EXPECT_EQ(changed.Dots[1], (TPrintedDot{Esc9Pin.CellWidth + 5, 7, false}));
}
