// dotfont-legibility render FONT OUT.png LINE...
//   The lines (UTF-8, written in CP866) as a 9-pin printer prints them after
//   the download file FONT: one dot a disc, the second of two adjacent dots
//   dropped, drawn at 360 dots per inch; then as a page of it reads once
//   scanned: the ribbon's ink spread (a Gaussian of 0.14 mm) and a 200 dpi
//   scan, for OCR.
// dotfont-legibility show SOURCE TEXT [BASELINE-ROW]
//   The characters of TEXT as a fill from SOURCE (an installed family or a
//   bitmap font file) draws them, on the head's pins, as text.

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "BitmapDots.h"
#include "FontDots.h"
#include "FontReader.h"
#include "PrintedPins.h"
#include "PrintedShape.h"
#include "TestLine.h"
#include "TextEncoder.h"

namespace {

// 360 dpi: a half-step is 3 pixels, a pin row 5, a dot about 1/72 inch across.
constexpr double HalfStep = 3.0;
constexpr double PinRow = 5.0;
constexpr double DotSize = 5.0;
// Ink spread on paper, as a Gaussian's sigma in 360 dpi pixels (0.14 mm), and
// the scanner's resolution the picture is handed to OCR at.
constexpr double InkSigma = 2.0;
constexpr double ScanDpi = 200.0;
constexpr double DrawDpi = 360.0;

// A separable Gaussian blur of a greyscale picture.
QImage Blurred(const QImage& image, double sigma) {
  const int radius = static_cast<int>(std::ceil(3 * sigma));
  std::vector<double> kernel;
  double sum = 0;
  for (int i = -radius; i <= radius; ++i) {
    kernel.push_back(std::exp(-i * i / (2 * sigma * sigma)));
    sum += kernel.back();
  }
  for (double& k : kernel) k /= sum;
  const int w = image.width(), h = image.height();
  auto pass = [&](const QImage& in, bool horizontal) {
    QImage out(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y) {
      uchar* row = out.scanLine(y);
      for (int x = 0; x < w; ++x) {
        double v = 0;
        for (int i = -radius; i <= radius; ++i) {
          const int sx = horizontal ? std::clamp(x + i, 0, w - 1) : x;
          const int sy = horizontal ? y : std::clamp(y + i, 0, h - 1);
          v += kernel[static_cast<std::size_t>(i + radius)] * in.constScanLine(sy)[sx];
        }
        row[x] = static_cast<uchar>(std::lround(v));
      }
    }
    return out;
  };
  return pass(pass(image, true), false);
}

int Render(const std::string& fontFile, const std::string& out,
           const std::vector<std::string>& lines) {
  const TDownloadFont font = ReadDownloadFile(fontFile);
  constexpr int Margin = 180;  // half an inch, a page's margin: OCR drops letters near an edge
  constexpr int LineGap = 30;
  std::vector<TPrintedLine> printed;
  int width = 0, height = Margin;
  for (const std::string& text : lines) {
    printed.push_back(PrintedTestLine(font, EncodeText(Cp866(), text)));
    width = std::max(width, static_cast<int>(printed.back().Width() * HalfStep));
    height += static_cast<int>(printed.back().Height() * PinRow) + LineGap;
  }
  QImage image(width + 2 * Margin, height + Margin, QImage::Format_Grayscale8);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  double top = Margin;
  for (const TPrintedLine& line : printed) {
    // The head cannot fire a pin twice in adjacent half-steps: the second dot is lost.
    std::set<std::pair<int, int>> fired;
    std::vector<TPrintedDot> dots = line.Dots;
    std::sort(dots.begin(), dots.end(), [](const auto& a, const auto& b) {
      return std::pair(a.Y, a.X) < std::pair(b.Y, b.X);
    });
    for (const TPrintedDot& dot : dots) {
      if (fired.contains({dot.Y, dot.X - 1})) continue;
      fired.insert({dot.Y, dot.X});
      painter.drawEllipse(QRectF(Margin + dot.X * HalfStep + HalfStep / 2 - DotSize / 2,
                                 top + dot.Y * PinRow + PinRow / 2 - DotSize / 2, DotSize,
                                 DotSize));
    }
    top += line.Height() * PinRow + LineGap;
  }
  painter.end();
  QImage scanned = Blurred(image, InkSigma)
                       .scaledToWidth(static_cast<int>(image.width() * ScanDpi / DrawDpi),
                                      Qt::SmoothTransformation);
  // The file says its resolution, which OCR sizes the text by.
  constexpr double inchesPerMetre = 1 / 0.0254;
  scanned.setDotsPerMeterX(static_cast<int>(std::lround(ScanDpi * inchesPerMetre)));
  scanned.setDotsPerMeterY(static_cast<int>(std::lround(ScanDpi * inchesPerMetre)));
  return scanned.save(QString::fromStdString(out)) ? 0 : 1;
}

int Show(const std::string& source, const std::string& text, int baselineRow) {
  std::optional<TBitmapDots> bitmap;
  std::optional<TFontDots> installed;
  if (std::filesystem::exists(source)) {
    bitmap.emplace(ReadBitmapFont(source), baselineRow, Cp866());
  } else {
    installed.emplace(QFont(QString::fromStdString(source)), baselineRow, Cp866());
  }
  const std::string codes = EncodeText(Cp866(), text);
  std::vector<std::string> rows(Esc9Pin.Pins);
  std::string shapes;
  for (const char byte : codes) {
    const int code = static_cast<unsigned char>(byte);
    const auto dots = bitmap ? bitmap->Dots(code) : installed->Dots(code);
    const bool topPins = dots && HasDescender(*dots);
    const TShape shape = dots ? PrintedShape(*dots) : TShape{};
    char cell[16];
    std::snprintf(
        cell, sizeof cell, "%-13s",
        (std::to_string(shape.Pieces) + "p " + std::to_string(shape.Counters) + "c").c_str());
    shapes += cell;
    for (int pin = 1; pin <= Esc9Pin.Pins; ++pin) {
      std::string& row = rows[static_cast<std::size_t>(pin - 1)];
      const int r = RowOfPin(topPins, pin);
      for (int c = 1; c <= Esc9Pin.Columns; ++c) {
        row += dots && r >= 1 && r <= Esc9Pin.Rows && IsSet(*dots, c, r) ? '#' : '.';
      }
      row += "  ";
    }
  }
  for (const auto& row : rows) std::cout << row << '\n';
  std::cout << shapes << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() >= 3 && args[0] == "render") {
      return Render(args[1], args[2], {args.begin() + 3, args.end()});
    }
    if ((args.size() == 3 || args.size() == 4) && args[0] == "show") {
      return Show(args[1], args[2], args.size() == 4 ? std::stoi(args[3]) : 3);
    }
  } catch (const std::exception& e) {
    std::cerr << "dotfont-legibility: " << e.what() << '\n';
    return 1;
  }
  std::cerr << "usage: dotfont-legibility render FONT OUT.png LINE... | show SOURCE TEXT "
               "[BASELINE-ROW]\n";
  return 2;
}
