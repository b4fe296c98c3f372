#pragma once

#include <optional>
#include <string>
#include <vector>

// A device the print service can print on, as lpinfo -v lists it.
struct TDevice {
  std::string Uri;
  std::string Info;  // the service's description, e.g. "EPSON LX-300+ USB #1"

  friend bool operator==(const TDevice&, const TDevice&) = default;
};

// A queue of the print service.
struct TQueueInfo {
  std::string Name;          // as the service spells it
  std::string MakeAndModel;  // its driver's name, as printer-make-and-model gives it
};

// What a queue is made or changed with.
struct TQueueSetup {
  std::string DeviceUri;
  std::string Ppd;      // the PPD's text
  bool Shared = false;  // offered to other machines; false leaves it as it is
};

// The print service's operations on queues, for a user allowed to manage
// printers. Each reports success; LastErrorText says why one failed.
class TPrintQueues {
 public:
  virtual ~TPrintQueues() = default;

  // Creates the queue, or changes the one of that name, to print on the
  // device with the PPD; the queue then accepts jobs and is enabled.
  virtual bool AddModifyPrinter(const std::string& name, const TQueueSetup& setup) = 0;
  // The queue of that name, whatever the case of its letters, as the service
  // matches names; none when there is none, or when the service cannot say
  // (LastErrorText is then not empty).
  virtual std::optional<TQueueInfo> FindQueue(const std::string& name) = 0;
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
