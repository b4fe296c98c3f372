#pragma once

#include <string>
#include <vector>

// A device the print service can print on, as lpinfo -v lists it.
struct TDevice {
  std::string Uri;
  std::string Info;  // the service's description, e.g. "EPSON LX-300+ USB #1"

  friend bool operator==(const TDevice&, const TDevice&) = default;
};

// The print service's operations on queues, for a user allowed to manage
// printers. Each reports success; LastErrorText says why one failed.
class TPrintQueues {
 public:
  virtual ~TPrintQueues() = default;

  // Creates the queue, or changes the one of that name, to print on the
  // device with the PPD (its text); the queue then accepts jobs and is enabled.
  virtual bool AddModifyPrinter(const std::string& name, const std::string& deviceUri,
                                const std::string& ppd) = 0;
  virtual bool SetDefaultPrinter(const std::string& name) = 0;
  // Empty, with LastErrorText, when the service cannot list them.
  virtual std::vector<TDevice> GetDevices() = 0;
  // The folder the service runs filters from, when it runs on this machine;
  // empty for a service elsewhere, whose folders cannot be seen from here.
  virtual std::string FilterFolder() = 0;

  // In the service's own words, or the program's where they say little; empty
  // after an operation that succeeded.
  virtual std::string LastErrorText() = 0;
};
