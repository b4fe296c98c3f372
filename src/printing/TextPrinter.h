#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "GlyphBank.h"
#include "Spooler.h"

// A queue for printing text with a download font: text files go through the
// filter texttodotfont in the printer's text mode, anything else through
// CUPS's own 9-pin driver. What neither the font nor the printer has prints
// with the queue's glyph bank.
// Makes the queue's glyph bank, which takes some seconds: once all else is checked.
using TGlyphBankMaker = std::function<TGlyphBank()>;
struct TTextPrinter {
  std::string Name;
  std::string DeviceUri;  // as lpinfo -v lists devices, e.g. usb://EPSON/LX-300
  std::string FontFile;
  bool MakeDefault = false;
  TGlyphBankMaker Glyphs;   // none: an empty bank
  std::string GlyphSource;  // what the bank is made from, as the user named it
};

// The queue could not be made; the message says why.
class ETextPrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The PPD of a text queue carrying the font file, which the reader checks
// first (EFontReadError), and the glyph bank glyphs makes then.
std::string TextPrinterPpd(const std::string& fontFile, const TGlyphBankMaker& glyphs);

// Creates the queue, or updates the one of that name, through the print
// service, and makes it the default when asked. Returns what was done, in one
// line for the user. Raises EFontReadError for a file that is not a font, and
// ETextPrinterError for a bad name or device, or when the service refuses.
// The command line and the dialog both make queues through here.
std::string AddTextPrinter(TSpooler& spooler, const TTextPrinter& printer);
