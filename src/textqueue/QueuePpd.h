#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The PPD of a text queue: text/plain goes to the filter texttodotfont, which
// prints it in text mode with the queue's download font; raster from CUPS's
// usual chain goes to CUPS's own 9-pin driver, rastertoepson. The font
// travels in the PPD, hex-encoded, so the filter reads nothing of the user's.

// A paper size the queue offers, in points.
struct TPaperSize {
  std::string_view Name;  // the PPD's PageSize choice
  std::string_view Text;
  int Width;
  int Height;
};
inline constexpr std::array<TPaperSize, 4> PaperSizes{{
    {"Letter", "US Letter", 612, 792},
    {"A4", "A4", 595, 842},
    {"Legal", "US Legal", 612, 1008},
    {"FanFoldUS", "US Fanfold", 1071, 792},
}};

// The filter that prints the queue's texts, as the PPD names it; the print
// service runs it from its own filter folder.
inline constexpr std::string_view FilterProgram = "texttodotfont";

// The PPD keyword that holds the font.
inline constexpr std::string_view FontKeyword = "dotfontFont";

// Text prints 6 lines an inch: the lines of a page of this length in points.
int PageLines(double lengthPoints);

// The queue's PPD, carrying the download file's bytes.
std::string TextQueuePpd(std::string_view font);

// The font from the keyword's value: hex digits, white space between them
// ignored; none when the value is anything else.
std::optional<std::string> FontFromPpdValue(std::string_view value);
