#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

#include "FontReader.h"
#include "GlyphBank.h"
#include "RawPrinting.h"
#include "Spooler.h"

// A sample text that would reach the printer as commands.
class ESampleTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sends a download font to a printer (empty: the current one) as one raw
// job: the font's bytes, which the reader accepted, and, when a line is given,
// the line's codes and CR LF CR LF. Nothing is sent when there is no printer,
// raised as an error that says so; the spooler's failures raise
// ERAWPrintError. The final page, "Отправить…" and the command line all send
// through here. It touches nothing but its arguments: it may run on a thread
// of its own.
TRawJob SendFontBytes(TSpooler& spooler, const std::string& printerName, std::string fontBytes,
                      const std::optional<std::string>& line);
// The same for the download file named fileName, read now; nothing is sent
// for a file the reader refuses (EFontReadError).
TRawJob SendDownloadFont(TSpooler& spooler, const std::string& printerName,
                         const std::string& fileName, const std::optional<std::string>& line);

// What the user is told when the job went through.
std::string SentMessage(const TRawJob& job);

// A sample text (UTF-8) as the bytes the printer gets after the font: each
// character from the font, the printer's ROM (PC437), or a glyph the source
// `glyphs` has, downloaded before the line; lines of 80 columns, each after
// the last one's CR LF. Raises ESampleTextError for a control character (C0,
// DEL, C1), else ETextError naming at once every character that no source
// has and every byte that is not UTF-8; nothing is to be sent then. Without
// `glyphs` there are the font and the ROM only.
std::string SampleTextCodes(const std::string& text, const TDownloadFont& font,
                            const TCharacterDots& glyphs);

// Whether a character of the sample text is one that only glyphs could print:
// neither the font nor the printer has it.
bool SampleTextNeedsGlyphs(const std::string& text, const TDownloadFont& font);

// The bytes of the test line: the sample text's, or, with no text, the codes first..last.
std::string SampleLine(const std::string& text, const TDownloadFont& font,
                       const TCharacterDots& glyphs, int first, int last);

// A printer of the list as the user sees it: its name, the default marked.
std::string PrinterEntry(const TPrinterList& list, std::size_t index);
