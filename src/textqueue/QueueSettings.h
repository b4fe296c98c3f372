#pragma once

#include <stdexcept>
#include <string>

#include "FontReader.h"
#include "GlyphBank.h"
#include "PrinterCodes.h"
#include "QueuePpd.h"
#include "TextOptions.h"

// What the filter cannot do without; the job stops.
class EFilterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The queue's font and glyphs, and the job's settings.
struct TJobSettings {
  std::string Font;           // the download file's bytes, as the reader checks them
  TDownloadFont Definitions;  // what they define
  TGlyphBank Glyphs;
  const TRomTable* Rom = &RomTables().front();
  TTextSettings Text;
  double PaperLength = 0;  // the paper's, in points; 0 where the PPD has no size
  // What each copy starts with and the job ends with, and the text's ESC @ brings back.
  TTextAttributes Attributes;
};

// From the queue's PPD (named by $PPD) and the job's options (argv[5]): each
// text option the job gives wins over the queue's default. Raises
// EFilterError when there is no PPD, no whole font in it, glyphs that are no
// glyph bank, or a table of the printer's (dotfont-rom) that it does not know.
// A queue made before glyph banks has none: it prints what its font and the
// printer have.
TJobSettings ReadJobSettings(const char* jobOptions);
