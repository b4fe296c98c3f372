/*
 * Builds the PPD of a text queue as one growing string, and holds the helpers that turn its values
 * back into settings. TextQueuePpd writes the header, then passes the string by reference to the
 * paper, resolution and text option writers, and ends with the font and the glyphs in hex. Order
 * matters, since each writer only appends: a block must be closed before the next text is added.
 * BytesFromPpdValue undoes the hex when ReadJobSettings reads the PPD for a job, which also takes
 * its page length in lines and its ROM table from here.
 */
#include "QueuePpd.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "TextOptions.h"

namespace {

// PPD lines stay short; the font's hex digits take this many a line.
constexpr std::size_t HexPerLine = 64;

// CUPS's rastertoepson: the model it reads from cupsModelNumber.
constexpr int Epson9Pin = 0;

// Points of unprintable paper at each edge, as CUPS's own 9-pin driver has them.
constexpr int Margin = 18;

// A custom paper: as wide as the widest fanfold, as long as ESC C's 127 lines.
constexpr int MaxWidth = 1071;
constexpr int MaxHeight = 127 * 12;

// Nothing is escaped, so the text must hold no double quote: a quoted PPD value ends at the next
// one.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// An option's block: its choices with their English texts, and their Russian ones.
class TOptionBlock {
 public:
  // Writes the block's opening at once; the choices follow through Choice and the destructor
  // closes it. The default is not checked against the choices, so the caller must pass one that it
  // also adds.
  TOptionBlock(std::string& ppd, std::string_view keyword, std::string_view text,
               std::string_view russianText, std::string_view type, std::string_view defaultChoice,
               int order)
      : Ppd(ppd), Keyword(keyword) {
    Ppd += "*OpenUI *" + Keyword + "/" + std::string(text) + ": " + std::string(type) +
           "\n*OrderDependency: " + std::to_string(order) + " AnySetup *" + Keyword + "\n*Default" +
           Keyword + ": " + std::string(defaultChoice) + "\n";
    // The translations wait here until the block is closed, so that they don't fall between its
    // choices.
    Russian += "*ru.Translation " + Keyword + "/" + std::string(russianText) + ": \"\"\n";
  }
  void Choice(std::string_view choice, std::string_view text, std::string_view russianText,
              std::string_view code = {}) {
    Ppd += "*" + Keyword + " " + std::string(choice) + "/" + std::string(text) + ": " +
           Quoted(code) + "\n";
    Russian +=
        "*ru." + Keyword + " " + std::string(choice) + "/" + std::string(russianText) + ": \"\"\n";
  }
  // Closing happens at the end of the scope, so nothing else may be appended to the PPD while a
  // block is alive, except what belongs inside it.
  ~TOptionBlock() { Ppd += "*CloseUI: *" + Keyword + "\n" + Russian; }
  // A copy would write the closing line and the translations a second time.
  TOptionBlock(const TOptionBlock&) = delete;
  TOptionBlock& operator=(const TOptionBlock&) = delete;

 private:
  // Not owned: the string must outlive the block, whose destructor still writes to it.
  std::string& Ppd;
  std::string Keyword;
  std::string Russian;
};

void AddPaper(std::string& ppd, std::string_view paper) {
  // A PPD needs PageRegion beside PageSize, with the same choices; each pass closes its block
  // before the next one opens.
  for (const std::string keyword : {"PageSize", "PageRegion"}) {
    TOptionBlock block(ppd, keyword, "Media Size", "Размер бумаги", "PickOne", paper, 10);
    for (const TPaperSize& size : PaperSizes) {
      block.Choice(size.Name, size.Text, size.RussianText,
                   "<</PageSize[" + std::to_string(size.Width) + " " + std::to_string(size.Height) +
                       "]/ImagingBBox null>>setpagedevice");
    }
  }
  // Any other form, e.g. media=Custom.8x6in.
  ppd += "*VariablePaperSize: True\n*MaxMediaWidth: " + Quoted(std::to_string(MaxWidth)) +
         "\n*MaxMediaHeight: " + Quoted(std::to_string(MaxHeight)) +
         "\n*CustomPageSize True: \"pop pop pop <</PageSize[5 -2 roll]/ImagingBBox "
         "null>>setpagedevice\"\n*ru.CustomPageSize True/Свой размер: \"\"\n"
         "*ParamCustomPageSize Width: 1 points 72 " +
         std::to_string(MaxWidth) + "\n*ParamCustomPageSize Height: 2 points 72 " +
         std::to_string(MaxHeight) +
         "\n*ParamCustomPageSize WidthOffset: 3 points 0 0\n"
         "*ParamCustomPageSize HeightOffset: 4 points 0 0\n"
         "*ParamCustomPageSize Orientation: 5 int 0 0\n";
  // Writes one line for each paper, with the value worked out from its size.
  const auto sizes = [&ppd](const std::string& keyword, auto value) {
    for (const TPaperSize& size : PaperSizes) {
      ppd += "*" + keyword + " " + std::string(size.Name) + ": " + Quoted(value(size)) + "\n";
    }
  };
  ppd += "*DefaultImageableArea: " + std::string(paper) + "\n";
  // Lower left and upper right corners of the printable area: A4, 595 x 842, gives "18 18 577
  // 824".
  sizes("ImageableArea", [](const TPaperSize& size) {
    return std::to_string(Margin) + " " + std::to_string(Margin) + " " +
           std::to_string(size.Width - Margin) + " " + std::to_string(size.Height - Margin);
  });
  ppd += "*DefaultPaperDimension: " + std::string(paper) + "\n";
  sizes("PaperDimension", [](const TPaperSize& size) {
    return std::to_string(size.Width) + " " + std::to_string(size.Height);
  });
  // The margins for custom sizes, which have no ImageableArea line of their own.
  ppd += "*HWMargins: " + std::to_string(Margin) + " " + std::to_string(Margin) + " " +
         std::to_string(Margin) + " " + std::to_string(Margin) + "\n";
}

void AddResolution(std::string& ppd) {
  TOptionBlock block(ppd, "Resolution", "Resolution", "Разрешение", "PickOne", "120x72dpi", 10);
  // Only the horizontal density varies; the rows stay at 72 an inch.
  for (const std::string dpi : {"60", "120", "240"}) {
    block.Choice(dpi + "x72dpi", dpi + "x72dpi", dpi + "x72 т/д",
                 "<</HWResolution[" + dpi +
                     " 72]/cupsBitsPerColor 1/cupsRowCount 8/cupsRowFeed 0/cupsRowStep "
                     "0/cupsColorSpace 3>>setpagedevice");
  }
}

// The group must be closed after the last option's block, which the loop's scope ensures. The
// choices carry no printer code: ReadJobSettings reads the marked ones by keyword instead.
void AddTextOptions(std::string& ppd) {
  const std::string group(TextOptionsGroup);
  ppd += "*OpenGroup: " + group + "/" + std::string(TextOptionsGroupText) + "\n*ru.Translation " +
         group + "/" + std::string(TextOptionsGroupRussianText) + ": \"\"\n";
  for (const TTextOption& option : TextOptions()) {
    TOptionBlock block(ppd, option.Keyword, option.Text, option.RussianText,
                       option.Boolean ? "Boolean" : "PickOne", option.Default, 20);
    for (const TOptionChoice& choice : option.Choices) {
      block.Choice(choice.Value, choice.Text, choice.RussianText);
    }
  }
  ppd += "*CloseGroup: " + group + "\n";
}

}  // namespace

namespace {
// 72 points an inch over 6 lines an inch.
constexpr double LinePoints = 12.0;
}

int PageLines(double lengthPoints) {
  // Far beyond any form; NaN is none.
  if (!(lengthPoints > 0)) return 0;
  // A4's 842 points make 70.17 lines, so 70. The cap keeps the rounded number within int, even for
  // an infinite length.
  return static_cast<int>(std::lround(std::min(lengthPoints, 1e6) / LinePoints));
}

// A quarter of a line is 3 points, itself still accepted: 70 lines fit A4 (0.17 off), 71 don't
// (0.83 off).
bool FormFitsPaper(int lines, double lengthPoints) {
  return std::abs(lengthPoints / LinePoints - lines) <= 0.25;
}

// The command's length is given as 11 because it contains zero bytes, at which a plain literal
// would be cut. The array is static, so pointers into it from FindRomTable stay valid after the
// call.
const std::array<TRomTable, 3>& RomTables() {
  // ESC ( t 3 0 1 14 0 puts PC866 in table 1, ESC t 1 selects it.
  static const std::array<TRomTable, 3> tables{{
      {"pc437", &Pc437(), ""},
      {"pc866", &Cp866(), std::string_view("\x1B(t\x03\x00\x01\x0E\x00\x1Bt\x01", 11)},
      {"none", nullptr, ""},
  }};
  return tables;
}

const TRomTable* FindRomTable(std::string_view name) {
  for (const TRomTable& table : RomTables()) {
    if (SameText(table.Name, name)) return &table;
  }
  return nullptr;
}

// The paper goes in as the default unchecked, so it must be the Name of one of PaperSizes.
std::string TextQueuePpd(std::string_view font, std::string_view glyphs, std::string_view paper) {
  std::string ppd =
      "*PPD-Adobe: \"4.3\"\n"
      "*FormatVersion: \"4.3\"\n"
      "*FileVersion: \"1.1\"\n"
      "*LanguageVersion: English\n"
      "*LanguageEncoding: ISOLatin1\n"
      "*cupsLanguages: \"ru\"\n"
      "*PCFileName: \"DOTFONT.PPD\"\n"
      "*Product: \"(9-Pin Series)\"\n"
      "*Manufacturer: \"Epson\"\n"
      "*ModelName: \"Epson 9-Pin Series dotfont text\"\n"
      "*ShortNickName: \"Epson 9-Pin, dotfont text\"\n"
      "*NickName: \"" +
      std::string(QueueModel) +
      "\"\n"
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
      // Text, data CUPS cannot type (a program's output with printer codes, or
      // a binary file, which the filter refuses) and printer output that
      // dotfont.types names go to the filter; -o raw still goes to the printer.
      "*cupsFilter: \"text/plain 0 " +
      std::string(FilterProgram) +
      "\"\n"
      "*cupsFilter: \"application/octet-stream 0 " +
      std::string(FilterProgram) +
      "\"\n"
      "*cupsFilter: \"" +
      std::string(PrinterOutputType) + " 0 " + std::string(FilterProgram) +
      "\"\n"
      "*cupsFilter: \"application/vnd.cups-raster 50 rastertoepson\"\n";
  AddPaper(ppd, paper);
  AddResolution(ppd);
  AddTextOptions(ppd);

  const auto hex = [&ppd](std::string_view keyword, std::string_view bytes) {
    ppd += "*" + std::string(keyword) + ": \"";
    static constexpr char Digits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // A break after every 32 bytes, or 64 digits; BytesFromPpdValue skips it.
      if (i > 0 && i % (HexPerLine / 2) == 0) ppd += "\n";
      // Without the cast, a byte above 127 could be negative and index outside Digits. 0x1B gives
      // "1B".
      const auto byte = static_cast<unsigned char>(bytes[i]);
      ppd += Digits[byte >> 4];
      ppd += Digits[byte & 0x0F];
    }
    ppd += "\"\n*End\n";
  };
  ppd += "*% The download font, sent before each text.\n";
  hex(FontKeyword, font);
  ppd += "*% Glyphs for the characters neither the font nor the printer has.\n";
  hex(GlyphsKeyword, glyphs);
  return ppd;
}

std::optional<std::string> BytesFromPpdValue(std::string_view value) {
  std::string digits;
  for (const char c : value) {
    // The cast matters: isspace is undefined for negative values other than EOF.
    if (!std::isspace(static_cast<unsigned char>(c))) digits.push_back(c);
  }
  // Two digits make a byte, so an odd count means a damaged or cut value; an empty one counts as
  // no value too.
  if (digits.empty() || digits.size() % 2 != 0) return std::nullopt;
  std::string font;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    unsigned byte = 0;
    const char* end = digits.data() + i + 2;
    const auto [ptr, error] = std::from_chars(digits.data() + i, end, byte, 16);
    // Both checks are needed: "G1" gives an error, while "1G" parses as 1 and stops short of the
    // pair's end.
    if (error != std::errc() || ptr != end) return std::nullopt;
    font.push_back(static_cast<char>(byte));
  }
  return font;
}
