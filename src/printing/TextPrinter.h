#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "GlyphBank.h"
#include "Spooler.h"

// Makes the queue's glyph bank, which takes a moment.
using TGlyphBankMaker = std::function<TGlyphBank()>;

// A queue for printing text with a download font: text files go through the
// filter texttodotfont in the printer's text mode, anything else through
// CUPS's own 9-pin driver. What neither the font nor the printer has prints
// with the queue's glyph bank.
struct TTextPrinter {
  std::string Name;
  // As lpinfo -v lists devices (usb://EPSON/LX-300), or a network printer's
  // address (192.168.1.20, socket://192.168.1.20:9100): TextPrinterDevice.
  std::string DeviceUri;
  std::string FontFile;
  bool MakeDefault = false;
  std::string Paper{};        // the queue's paper, a PPD PageSize choice; empty: A4
  bool Share = false;         // offered to other machines
  bool Replace = false;       // also a queue of that name that dotfont did not make
  TGlyphBankMaker Glyphs{};   // none: an empty bank
  std::string GlyphSource{};  // what the bank is made from, as the user named it
};

// The queue could not be made; the message says why.
class ETextPrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// There is a queue of that name that dotfont did not make, and it was not to
// be replaced.
class EForeignPrinterError : public ETextPrinterError {
 public:
  using ETextPrinterError::ETextPrinterError;
};

// The PPD of a text queue carrying the font file, which the reader checks
// first (EFontReadError), and the glyph bank `glyphs` makes then; and what
// the user should know of the font (empty when nothing).
struct TTextPrinterPpd {
  std::string Text;
  std::string Note;
};
TTextPrinterPpd TextPrinterPpd(const std::string& fontFile, const TGlyphBankMaker& glyphs,
                               const std::string& paper = {});

// The device URI for what the user chose or typed: a device as it is, an
// address the printer's AppSocket port (socket://ADDRESS:9100); a socket
// device asks the printer nothing by SNMP (snmp=false), unless its URI says
// otherwise, so that a job does not wait seconds for an answer. Raises
// ETextPrinterError, saying what to type, for a bare scheme ("ipp") or
// anything else that is no address.
std::string TextPrinterDevice(const std::string& typed);

// What to type for a device, for messages.
std::string DeviceHint();

// The devices of the service's list that a queue can print on: not the bare
// schemes ("socket", "ipp") that lpinfo -v lists for printers it cannot find.
std::vector<TDevice> TextPrinterDevices(const std::vector<TDevice>& devices);

// The papers a queue may have, the default first: PPD PageSize choices and
// their names in the program's language.
struct TPaperChoice {
  std::string Name;
  std::string Text;
};
std::vector<TPaperChoice> TextPrinterPapers();

// Creates the queue, or updates dotfont's own queue of that name, through the
// print service, and makes it the default when asked. Returns what was done,
// in one line for the user. Raises EFontReadError for a file that is not a
// font, EForeignPrinterError for a queue of that name that dotfont did not
// make, unless Replace, and ETextPrinterError for a bad name or device, or
// when the service refuses. The command line and the dialog both make queues
// through here.
std::string AddTextPrinter(TSpooler& spooler, const TTextPrinter& printer);
