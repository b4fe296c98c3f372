#include "QueuePpd.h"

#include <cctype>
#include <charconv>

namespace {

// PPD lines stay short; the font's hex digits take this many a line.
constexpr std::size_t HexPerLine = 64;

// CUPS's rastertoepson: the model it reads from cupsModelNumber.
constexpr int Epson9Pin = 0;

// Points of unprintable paper at each edge, as CUPS's own 9-pin driver has them.
constexpr int Margin = 18;

// The print service puts its own default paper in place of this one.
constexpr const char* DefaultPaper = "A4";

}  // namespace

int PageLines(double lengthPoints) {
  // 12 points a line; a part of a line at the bottom is no line.
  return static_cast<int>(lengthPoints / 12.0 + 1e-9);
}

std::string TextQueuePpd(std::string_view font) {
  std::string ppd =
      "*PPD-Adobe: \"4.3\"\n"
      "*FormatVersion: \"4.3\"\n"
      "*FileVersion: \"1.0\"\n"
      "*LanguageVersion: English\n"
      "*LanguageEncoding: ISOLatin1\n"
      "*PCFileName: \"DOTFONT.PPD\"\n"
      "*Product: \"(9-Pin Series)\"\n"
      "*Manufacturer: \"Epson\"\n"
      "*ModelName: \"Epson 9-Pin Series dotfont text\"\n"
      "*ShortNickName: \"Epson 9-Pin, dotfont text\"\n"
      "*NickName: \"Epson 9-Pin Series, text with a dotfont download font\"\n"
      "*PSVersion: \"(3010.000) 0\"\n"
      "*LanguageLevel: \"3\"\n"
      "*ColorDevice: False\n"
      "*DefaultColorSpace: Gray\n"
      "*FileSystem: False\n"
      "*Throughput: \"1\"\n"
      "*LandscapeOrientation: Plus90\n"
      "*TTRasterizer: Type42\n"
      "*cupsVersion: 2.4\n"
      "*cupsModelNumber: " +
      std::to_string(Epson9Pin) +
      "\n"
      "*cupsManualCopies: True\n"
      "*cupsFilter: \"text/plain 0 " +
      std::string(FilterProgram) +
      "\"\n"
      "*cupsFilter: \"application/vnd.cups-raster 50 rastertoepson\"\n";

  // One line a paper size: what the keyword says of it.
  const auto sizes = [&ppd](const std::string& keyword, auto value) {
    for (const TPaperSize& size : PaperSizes) {
      ppd += "*" + keyword + " " + std::string(size.Name) + "/" + std::string(size.Text) + ": \"" +
             value(size) + "\"\n";
    }
  };
  const auto setPageSize = [](const TPaperSize& size) {
    return "<</PageSize[" + std::to_string(size.Width) + " " + std::to_string(size.Height) +
           "]/ImagingBBox null>>setpagedevice";
  };
  for (const std::string keyword : {"PageSize", "PageRegion"}) {
    ppd += "*OpenUI *" + keyword + "/Media Size: PickOne\n*OrderDependency: 10 AnySetup *" +
           keyword + "\n*Default" + keyword + ": " + DefaultPaper + "\n";
    sizes(keyword, setPageSize);
    ppd += "*CloseUI: *" + keyword + "\n";
  }
  ppd += "*DefaultImageableArea: " + std::string(DefaultPaper) + "\n";
  sizes("ImageableArea", [](const TPaperSize& size) {
    return std::to_string(Margin) + " " + std::to_string(Margin) + " " +
           std::to_string(size.Width - Margin) + " " + std::to_string(size.Height - Margin);
  });
  ppd += "*DefaultPaperDimension: " + std::string(DefaultPaper) + "\n";
  sizes("PaperDimension", [](const TPaperSize& size) {
    return std::to_string(size.Width) + " " + std::to_string(size.Height);
  });
  ppd += "*HWMargins: " + std::to_string(Margin) + " " + std::to_string(Margin) + " " +
         std::to_string(Margin) + " " + std::to_string(Margin) +
         "\n"
         "*OpenUI *Resolution/Resolution: PickOne\n"
         "*OrderDependency: 10 AnySetup *Resolution\n"
         "*DefaultResolution: 120x72dpi\n";
  for (const char* dpi : {"60", "120", "240"}) {
    ppd += std::string("*Resolution ") + dpi + "x72dpi/" + dpi + "x72dpi: \"<</HWResolution[" +
           dpi +
           " 72]/cupsBitsPerColor 1/cupsRowCount 8/cupsRowFeed 0/cupsRowStep 0/cupsColorSpace "
           "3>>setpagedevice\"\n";
  }
  ppd += "*CloseUI: *Resolution\n";

  ppd += "*% The download font, sent before each text.\n*" + std::string(FontKeyword) + ": \"";
  static constexpr char Digits[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < font.size(); ++i) {
    if (i > 0 && i % (HexPerLine / 2) == 0) ppd += "\n";
    const auto byte = static_cast<unsigned char>(font[i]);
    ppd += Digits[byte >> 4];
    ppd += Digits[byte & 0x0F];
  }
  ppd += "\"\n*End\n";
  return ppd;
}

std::optional<std::string> FontFromPpdValue(std::string_view value) {
  std::string digits;
  for (const char c : value) {
    if (!std::isspace(static_cast<unsigned char>(c))) digits.push_back(c);
  }
  if (digits.empty() || digits.size() % 2 != 0) return std::nullopt;
  std::string font;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    unsigned byte = 0;
    const char* end = digits.data() + i + 2;
    const auto [ptr, error] = std::from_chars(digits.data() + i, end, byte, 16);
    if (error != std::errc() || ptr != end) return std::nullopt;
    font.push_back(static_cast<char>(byte));
  }
  return font;
}
