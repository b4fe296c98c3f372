#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "SaveFile.h"
#include "SymbolList.h"

// Which ESC/P commands open the file, in the order they are written.
struct HeaderOptions {
  bool SelectDraftMode = true;              // ESC x 0
  bool CopyRomToRam = true;                 // ESC : 0 0 0
  bool SelectUserDefinedSet = true;         // ESC % 1
  bool EnableUpperControlCodes = true;      // ESC 6
  bool DefineUserDefinedCharacters = true;  // ESC & 0
};

// The 12 bytes of one ESC & character definition: attribute byte, then columns 1..11.
std::array<std::uint8_t, 12> WriteSymbolData(const TESymbol& symbol);

// The whole download file as bytes.
std::string EncodeDownloadFont(const HeaderOptions& options, int first, int last,
                               const TSymbolList& symbols);

// Saves the download file under fileName, exactly as typed (SaveFileBytes).
void WriteDownloadFile(const std::string& fileName, const HeaderOptions& options, int first,
                       int last, const TSymbolList& symbols);
