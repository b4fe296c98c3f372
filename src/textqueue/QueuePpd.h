#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "CodePage.h"
#include "Translate.h"

// The PPD of a text queue: text goes to the filter texttodotfont, which
// prints it in the printer's text mode with the queue's download font; raster
// from CUPS's usual chain goes to CUPS's own 9-pin driver, rastertoepson. The
// font travels in the PPD, hex-encoded, so the filter reads nothing of the
// user's. Its texts are English, with Russian translations.

// A paper size the queue offers, in points, and its names: in English, and
// in Russian, which Translate(PaperSizeContext, ...) gives in the program's language.
struct TPaperSize {
  std::string_view Name;  // the PPD's PageSize choice
  std::string_view Text;
  std::string_view RussianText;
  int Width;
  int Height;
};
inline constexpr const char* PaperSizeContext = "PaperSize";
inline constexpr std::array<TPaperSize, 9> PaperSizes{{
    {"A4", "A4", TranslatableText("PaperSize", "A4"), 595, 842},
    {"Letter", "US Letter", TranslatableText("PaperSize", "US Letter"), 612, 792},
    {"Legal", "US Legal", TranslatableText("PaperSize", "US Legal"), 612, 1008},
    // Continuous forms with tractor holes.
    {"w612h432", "Form 8.5 x 6 in (36 lines)",
     TranslatableText("PaperSize", "Бланк 8,5 x 6 дюймов (36 строк)"), 612, 432},
    {"9.5x11", "Fanfold 9.5 x 11 in (66 lines)",
     TranslatableText("PaperSize", "Фальцованная 9,5 x 11 дюймов (66 строк)"), 684, 792},
    {"FanFoldGerman", "Fanfold 8.5 x 12 in (72 lines)",
     TranslatableText("PaperSize", "Фальцованная 8,5 x 12 дюймов (72 строки)"), 612, 864},
    {"w680h864", "Fanfold 240 mm x 12 in (72 lines)",
     TranslatableText("PaperSize", "Фальцованная 240 мм x 12 дюймов (72 строки)"), 680, 864},
    {"FanFoldGermanLegal", "Fanfold 8.5 x 13 in (78 lines)",
     TranslatableText("PaperSize", "Фальцованная 8,5 x 13 дюймов (78 строк)"), 612, 936},
    {"FanFoldUS", "Fanfold 14 7/8 x 11 in (66 lines)",
     TranslatableText("PaperSize", "Фальцованная 14 7/8 x 11 дюймов (66 строк)"), 1071, 792},
}};

// The queue's paper unless another is chosen; the print service may put its
// own default (Letter) in place of A4.
inline constexpr std::string_view DefaultPaper = "A4";

// The filter that prints the queue's texts, as the PPD names it; the print
// service runs it from its own filter folder.
inline constexpr std::string_view FilterProgram = "texttodotfont";

// The PPD's name of its driver (NickName), which the print service gives as
// the queue's printer-make-and-model: it tells dotfont's queues from others.
inline constexpr std::string_view QueueModel =
    "Epson 9-Pin Series, text with a dotfont download font";

// The PPD keywords that hold the font and the glyph bank.
inline constexpr std::string_view FontKeyword = "dotfontFont";
inline constexpr std::string_view GlyphsKeyword = "dotfontGlyphs";

// What the printer's ROM holds above 127: the choices of the text option
// dotfont-rom, and the commands that select the table before the font.
struct TRomTable {
  std::string_view Name;
  const TCodePage* Table;  // null: nothing to print from
  std::string_view Select;
};
// pc437 first, the default.
const std::array<TRomTable, 3>& RomTables();
// The choice of that name; null for none.
const TRomTable* FindRomTable(std::string_view name);

// A program's printer output that starts with a printer command (ESC @,
// ESC E), which CUPS on its own takes for raw data: dotfont.types names it
// so, and the queue prints it with the font; other queues get it raw.
inline constexpr std::string_view PrinterOutputType = "application/vnd.dotfont-escp-text";

// Text prints 6 lines an inch: the lines of a page of this length in
// points, to the nearest line.
int PageLines(double lengthPoints);
// Whether a form of `lines` is as long as the paper, within a quarter of a
// line: else the top of form drifts from page to page on continuous paper.
bool FormFitsPaper(int lines, double lengthPoints);

// The queue's PPD, carrying the download file's bytes and the glyph bank's,
// with the paper (a PaperSizes name) as its default.
std::string TextQueuePpd(std::string_view font, std::string_view glyphs,
                         std::string_view paper = DefaultPaper);

// The bytes of a keyword's value: hex digits, white space between them
// ignored; none when the value is anything else.
std::optional<std::string> BytesFromPpdValue(std::string_view value);
