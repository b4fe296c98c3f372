#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FontFile.h"

// A download file that cannot be read, or bytes that are no download file;
// the message names the file and says what is wrong.
class EFontReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a download file holds, as the writer laid it out.
struct TDownloadFont {
  HeaderOptions Options{false, false, false, false, false};  // true for each command present
  // The first block's first code to the last block's last code.
  int FirstCode = 0;
  int LastCode = 0;
  // One definition per code FirstCode..LastCode; all zero for a code left to the printer.
  std::vector<TSymbolRecord> Definitions;
  // Per code FirstCode..LastCode: true for the codes between blocks, which
  // the printer keeps as its own.
  std::vector<bool> LeftToPrinter;

  // Whether the file defines the code: within the range and not left to the printer.
  bool Defines(int code) const;
};

// Parses a download file's bytes. The header commands may come in any order,
// each at most once; then blocks as EncodeDownloadFont writes them: ascending,
// each after the first opened by ESC & 0 and at least one code past the
// previous one. fileName only names the file in messages; byte positions
// in them count from 0, as hex editors do. Raises EFontReadError.
TDownloadFont ParseDownloadFont(std::string_view bytes, const std::string& fileName);

// The bytes of the file named exactly as given, or of a longer file as many
// as it takes to tell that it is not a download file. A FIFO or a device
// named as the font neither stalls nor floods the program: a pipe is read to
// its end, for a few seconds at most. Raises EFontReadError.
std::string ReadDownloadFileBytes(const std::string& fileName);

// A download file as read once: its bytes, as a printer gets them, and what
// they hold.
struct TReadFont {
  std::string Bytes;
  TDownloadFont Font;
};

// Reads and parses the file named exactly as given; raises EFontReadError
// when it cannot be read or is no download file.
TReadFont ReadFontFile(const std::string& fileName);
TDownloadFont ReadDownloadFile(const std::string& fileName);

// Sets all 88 cells of symbol from a definition's column bytes and keeps its
// attribute byte with them, for the writer; the code is left alone.
void ReadSymbolData(const TSymbolRecord& definition, TESymbol& symbol);
