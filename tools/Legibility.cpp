// dotfont-legibility render JOB OUT.png [FAMILY]
//   A job's bytes (a text queue's, as its filter sends them) as a 9-pin
//   printer prints them: one dot a disc, the second of two adjacent dots
//   dropped, drawn at 360 dots per inch; the printer's own characters (ASCII
//   and its table above 127) as FAMILY's glyphs with the fill's rules (DejaVu
//   Sans Mono by default), standing in for its ROM's. Then as a page of it
//   reads once scanned: the ribbon's ink spread (a Gaussian of 0.14 mm) and
//   a 200 dpi scan, for OCR.
// dotfont-legibility check PPD JOB TEXT [FAMILY]
//   Whether each character of TEXT (UTF-8, lines of at most 80 columns)
//   prints in its place as itself: the queue's font's glyph, the glyph of
//   the queue's bank or the printer's own character; prints the count of
//   those that print as another or not at all.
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

#include <QString>
#include <fstream>
#include <map>
#include <sstream>

#include "BitmapDots.h"
#include "CodePage.h"
#include "FontDots.h"
#include "FontReader.h"
#include "GlyphBank.h"
#include "PrintedPins.h"
#include "PrintedShape.h"
#include "QueuePpd.h"
#include "TestLine.h"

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

std::string ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The printer's own characters as the family's glyphs, each drawn once.
class TRomGlyphs {
 public:
  explicit TRomGlyphs(const std::string& family)
      : Font(QFont(QString::fromStdString(family)), 3, Cp866()) {}

  const std::optional<TDots>& Of(char32_t c) {
    auto found = Drawn.find(c);
    if (found == Drawn.end()) found = Drawn.emplace(c, Font.CharacterDots(c)).first;
    return found->second;
  }

 private:
  TFontDots Font;
  std::map<char32_t, std::optional<TDots>> Drawn;
};

// The job's dots, the printer's own characters among them, and its lines.
TPrintedLine PrintedPage(const std::string& job, TRomGlyphs& rom) {
  TPrintedLine page = PrintedJob(job);
  for (const TPrintedCell& cell : page.Cells) {
    if (!cell.LeftToPrinter || cell.Character <= U' ') continue;
    const std::optional<TDots>& dots = rom.Of(cell.Character);
    if (!dots) continue;
    TESymbol symbol(0);
    symbol.Dots = *dots;
    for (TPrintedDot dot : PrintedCharacters({symbol}).Dots) {
      dot.X += cell.X;
      dot.Y += cell.Line * TPrintedLine::LinePitch;
      page.Dots.push_back(dot);
    }
  }
  return page;
}

int Render(const std::string& jobFile, const std::string& out, const std::string& family) {
  TRomGlyphs rom(family);
  const TPrintedLine page = PrintedPage(ReadBytes(jobFile), rom);
  constexpr int Margin = 180;  // half an inch, a page's margin: OCR drops letters near an edge
  const int width = TPrintedLine::LineLength * Esc9Pin.CellWidth * static_cast<int>(HalfStep);
  const int height = static_cast<int>((page.LineCount() + 1) * TPrintedLine::LinePitch * PinRow);
  QImage image(width + 2 * Margin, height + 2 * Margin, QImage::Format_Grayscale8);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  // The head cannot fire a pin twice in adjacent half-steps: the second dot is lost.
  std::set<std::pair<int, int>> fired;
  std::vector<TPrintedDot> dots = page.Dots;
  std::sort(dots.begin(), dots.end(),
            [](const auto& a, const auto& b) { return std::pair(a.Y, a.X) < std::pair(b.Y, b.X); });
  for (const TPrintedDot& dot : dots) {
    if (fired.contains({dot.Y, dot.X - 1}) || !fired.insert({dot.Y, dot.X}).second) continue;
    painter.drawEllipse(QRectF(Margin + dot.X * HalfStep + HalfStep / 2 - DotSize / 2,
                               Margin + dot.Y * PinRow + PinRow / 2 - DotSize / 2, DotSize,
                               DotSize));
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

// A PPD keyword's hex value.
std::string PpdBytes(const std::string& ppd, std::string_view keyword) {
  const std::string key = "*" + std::string(keyword) + ": \"";
  const std::size_t at = ppd.find(key);
  if (at == std::string::npos) throw std::runtime_error("no " + std::string(keyword));
  const std::size_t from = at + key.size();
  const auto bytes =
      BytesFromPpdValue(std::string_view(ppd).substr(from, ppd.find('"', from) - from));
  if (!bytes) throw std::runtime_error("a damaged " + std::string(keyword));
  return *bytes;
}

int Check(const std::string& ppdFile, const std::string& jobFile, const std::string& textFile,
          const std::string& family) {
  const std::string ppd = ReadBytes(ppdFile);
  const TDownloadFont font = ParseDownloadFont(PpdBytes(ppd, FontKeyword), ppdFile);
  const std::optional<TGlyphBank> bank = TGlyphBank::FromBytes(PpdBytes(ppd, GlyphsKeyword));
  if (!bank) throw std::runtime_error("damaged glyphs");
  std::vector<std::u32string> lines;
  std::istringstream text(ReadBytes(textFile));
  for (std::string line; std::getline(text, line);) {
    lines.push_back(QString::fromStdString(line).toStdU32String());
  }
  TRomGlyphs rom(family);
  const TPrintedLine page = PrintedJob(ReadBytes(jobFile));
  const auto dotsOf = [&](const TPrintedCell& cell) {
    std::vector<TPrintedDot> dots;
    for (const TPrintedDot& dot : page.Dots) {
      if (dot.X >= cell.X && dot.X < cell.X + Esc9Pin.CellWidth &&
          dot.Y / TPrintedLine::LinePitch == cell.Line) {
        dots.push_back({dot.X - cell.X, dot.Y - cell.Line * TPrintedLine::LinePitch, false});
      }
    }
    return dots;
  };
  // The dots the character's own glyph prints: the font's, else the bank's.
  const auto meantDots = [&](char32_t c) -> std::optional<std::vector<TPrintedDot>> {
    const int code = Cp866().Code(c);
    const TSymbolRecord* record =
        font.Defines(code) ? &font.Definitions[code - font.FirstCode] : bank->Find(c);
    if (record == nullptr) return std::nullopt;
    TESymbol symbol(0);
    ReadSymbolData(*record, symbol);
    std::vector<TPrintedDot> dots = PrintedCharacters({symbol}).Dots;
    for (TPrintedDot& dot : dots) dot.Foul = false;
    return dots;
  };
  std::map<std::pair<int, int>, bool> right;  // (line, column): printed as itself
  for (const TPrintedCell& cell : page.Cells) {
    const auto line = static_cast<std::size_t>(cell.Line);
    const auto column = static_cast<std::size_t>(cell.X / Esc9Pin.CellWidth);
    const char32_t meant =
        line < lines.size() && column < lines[line].size() ? lines[line][column] : U' ';
    if (cell.LeftToPrinter && cell.Character == U' ') continue;  // another pass's blank
    bool ok = cell.LeftToPrinter ? cell.Character == meant : meantDots(meant) == dotsOf(cell);
    if (!cell.LeftToPrinter && !ok) {
      // Another character with the same glyph (А and A) is the same on paper.
      std::vector<TPrintedDot> printed = dotsOf(cell);
      for (TPrintedDot& dot : printed) dot.Foul = false;
      ok = meantDots(meant) == printed;
    }
    right[{cell.Line, static_cast<int>(column)}] = ok;
  }
  int wrong = 0, total = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    for (std::size_t c = 0; c < lines[l].size(); ++c) {
      if (lines[l][c] == U' ') continue;
      ++total;
      const auto found = right.find({static_cast<int>(l), static_cast<int>(c)});
      if (found == right.end() || !found->second) {
        ++wrong;
        std::cerr << "line " << l + 1 << ", column " << c + 1 << ": U+" << std::hex
                  << static_cast<unsigned>(lines[l][c]) << std::dec << " printed otherwise\n";
      }
    }
  }
  std::cout << wrong << " of " << total << " characters print otherwise\n";
  return 0;
}

int Show(const std::string& source, const std::string& text, int baselineRow) {
  std::optional<TBitmapDots> bitmap;
  std::optional<TFontDots> installed;
  if (std::filesystem::exists(source)) {
    bitmap.emplace(ReadBitmapFont(source), baselineRow, Cp866());
  } else {
    installed.emplace(QFont(QString::fromStdString(source)), baselineRow, Cp866());
  }
  std::vector<std::string> rows(Esc9Pin.Pins);
  std::string shapes;
  for (const char32_t c : QString::fromStdString(text).toStdU32String()) {
    const auto dots = bitmap ? bitmap->CharacterDots(c) : installed->CharacterDots(c);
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
    if ((args.size() == 3 || args.size() == 4) && args[0] == "render") {
      return Render(args[1], args[2], args.size() == 4 ? args[3] : DefaultGlyphSource);
    }
    if ((args.size() == 4 || args.size() == 5) && args[0] == "check") {
      return Check(args[1], args[2], args[3], args.size() == 5 ? args[4] : DefaultGlyphSource);
    }
    if ((args.size() == 3 || args.size() == 4) && args[0] == "show") {
      return Show(args[1], args[2], args.size() == 4 ? std::stoi(args[3]) : 3);
    }
  } catch (const std::exception& e) {
    std::cerr << "dotfont-legibility: " << e.what() << '\n';
    return 1;
  }
  std::cerr << "usage: dotfont-legibility render JOB OUT.png [FAMILY] | check PPD JOB TEXT "
               "[FAMILY] | show SOURCE TEXT [BASELINE-ROW]\n";
  return 2;
}
