#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "FontContent.h"

// A recovery copy that cannot be trusted: damaged, cut short or not a copy
// at all. The message says which.
class ERecoveryCopyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A whole copy that a newer dotfont wrote, in a format this one does not know.
class ENewerRecoveryCopy : public ERecoveryCopyError {
 public:
  using ERecoveryCopyError::ERecoveryCopyError;
};

// The unsaved state of one font, enough to carry on where the user was: the
// font, and the file it is to be saved to.
struct TRecoveryCopy : TFontContent {
  // Absolute; bytes as the file system takes them.
  std::string FileName;
  // When the copy was made, in seconds since 1970 (UTC).
  std::int64_t WrittenAt = 0;
  // The code the drawing page showed, where the work goes on; 0 for none.
  int ShownCode = 0;
};

// The longest file name a copy holds, in bytes: the system's own limit.
inline constexpr std::size_t MaxCopiedFileName = 4096;
// The largest a copy can be: the longest name and every code drawn.
extern const std::size_t MaxRecoveryCopySize;

// The copy as the bytes of a file: a magic line and a version, the length and
// a checksum of the rest, so that a damaged or foreign copy is never taken in
// part. Raises ERecoveryCopyError for a file name longer than MaxCopiedFileName.
std::string EncodeRecoveryCopy(const TRecoveryCopy& copy);
// Raises ENewerRecoveryCopy for a copy of a later version and
// ERecoveryCopyError for anything else but a whole copy.
TRecoveryCopy DecodeRecoveryCopy(std::string_view bytes);

// value as digits hexadecimal digits, lower case, leading zeros kept.
std::string HexDigits(std::uint64_t value, int digits);

// A hash of bytes that stays the same from run to run and build to build
// (std::hash promises neither): FNV-1a, 64 bits.
std::uint64_t StableHash(std::string_view bytes);
