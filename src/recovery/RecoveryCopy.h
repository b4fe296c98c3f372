#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FontFile.h"
#include "SymbolList.h"

// A recovery copy that cannot be trusted: damaged, cut short or written by
// an unknown version. The message says which.
class ERecoveryCopyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The unsaved state of one font, enough to carry on where the user was.
struct TRecoveryCopy {
  // The file the font is to be saved to, absolute; bytes as the file system takes them.
  std::string FileName;
  int FirstCode = 128;
  int LastCode = 255;
  HeaderOptions Options;
  // In code order; codes of the range that are missing are blank.
  std::vector<TESymbol> Symbols;
  // When the copy was made, in seconds since 1970 (UTC).
  std::int64_t WrittenAt = 0;
};

// The copy as the bytes of a file: a magic line and a version, the length and
// a checksum of the rest, so that a damaged or foreign copy is never taken in part.
std::string EncodeRecoveryCopy(const TRecoveryCopy& copy);
// Raises ERecoveryCopyError for anything but a whole copy of this version.
TRecoveryCopy DecodeRecoveryCopy(std::string_view bytes);

// A hash of bytes that stays the same from run to run and build to build
// (std::hash promises neither): FNV-1a, 64 bits.
std::uint64_t StableHash(std::string_view bytes);
