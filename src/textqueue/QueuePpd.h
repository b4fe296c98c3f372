#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "CodePage.h"

// The PPD of a text queue: text/plain goes to the filter texttodotfont, which
// prints it in text mode with the queue's download font and glyph bank;
// raster from CUPS's usual chain goes to CUPS's own 9-pin driver,
// rastertoepson. The font and the bank travel in the PPD, hex-encoded, so the
// filter reads nothing of the user's.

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

// The PPD keywords that hold the font and the glyph bank.
inline constexpr std::string_view FontKeyword = "dotfontFont";
inline constexpr std::string_view GlyphsKeyword = "dotfontGlyphs";

// What the printer's ROM holds above 127: the choices of the queue option
// dotfont-rom, and the commands that select the table before the font.
struct TRomTable {
  std::string_view Name;
  std::string_view Text;
  const TCodePage* Table;  // null: nothing to print from
  std::string_view Select;
};
inline constexpr std::string_view RomKeyword = "dotfont-rom";
// pc437 first, the default.
const std::array<TRomTable, 3>& RomTables();
// The choice of that name; null for none.
const TRomTable* FindRomTable(std::string_view name);

// Text prints 6 lines an inch: the lines of a page of this length in points.
int PageLines(double lengthPoints);

// The queue's PPD, carrying the download file's bytes and the glyph bank's.
std::string TextQueuePpd(std::string_view font, std::string_view glyphs);

// The bytes of a keyword's value: hex digits, white space between them
// ignored; none when the value is anything else.
std::optional<std::string> BytesFromPpdValue(std::string_view value);
