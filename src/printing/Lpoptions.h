#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// The user's options for print destinations from the lpoptions files, the
// system's and then the user's (~/.cups/lpoptions), as the CUPS clients
// read them.

// CUPS writes an instance as "name/instance".
std::pair<std::string, std::string> SplitInstance(const std::string& printerName);

// Larger than any set of options a user keeps; what is larger would take the
// whole send's time to read and to send with the job.
inline constexpr std::size_t LpoptionsLimit = 64 * 1024;

// The files' texts. A file is read only when it is a regular one of at most
// LpoptionsLimit bytes, and without waiting: a FIFO or a device in its place
// would hold the send for ever or fill the memory. A file that is not there,
// or that the user may not read, is empty, as the library takes it.
struct TLpoptionsFiles {
  std::vector<std::string> Texts;
  // Why a file was not read; empty when every file could be.
  std::string Problem;
};
TLpoptionsFiles ReadLpoptionsFiles();

// One destination's options as the printer list (cupsGetDests2) has them:
// the "Dest" or "Default" lines for the printer in both files, then those
// for its instance; a later value replaces an earlier one. And whether the
// instance is there.
struct TLocalOptions {
  bool HasInstance = false;
  std::vector<std::pair<std::string, std::string>> Options;
};
TLocalOptions LocalOptions(const TLpoptionsFiles& files, const std::string& name,
                           const std::string& instance);
