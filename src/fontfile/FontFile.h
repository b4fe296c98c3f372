#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "SymbolList.h"

// Which ESC/P commands open the file, in the order they are written.
struct HeaderOptions {
  bool SelectDraftMode = true;              // ESC x 0
  bool CopyRomToRam = true;                 // ESC : 0 0 0
  bool SelectUserDefinedSet = true;         // ESC % 1
  bool EnableUpperControlCodes = true;      // ESC 6
  bool DefineUserDefinedCharacters = true;  // ESC & 0
};

// A download file that could not be saved; the message names the file and the reason.
class EFontFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The 12 bytes of one ESC & character definition: attribute byte, then columns 1..11.
std::array<std::uint8_t, 12> WriteSymbolData(const TESymbol& symbol);

// The whole download file as bytes.
std::string EncodeDownloadFont(const HeaderOptions& options, int first, int last,
                               const TSymbolList& symbols);

// Saves the download file under fileName, exactly as typed; a symbolic link
// is followed and stays. A plain file of the user's own is replaced only once
// the new one is complete on disk, so a failure leaves it as it was. A device,
// FIFO, hard-linked or another user's file, or one in a folder that refuses a
// replacement, is written in place, and a failure part way says the file may
// be incomplete. Failures raise EFontFileError.
void WriteDownloadFile(const std::string& fileName, const HeaderOptions& options, int first,
                       int last, const TSymbolList& symbols);
