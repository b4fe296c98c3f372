#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PrintQueues.h"

// The document description a job starts with.
struct TDocInfo1 {
  std::string DocName;
  std::string OutputFile;  // empty: none
  std::string Datatype;
};

// The printers the system knows, and which of them is current (-1: none).
struct TPrinterList {
  std::vector<std::string> Printers;
  int PrinterIndex = -1;
};

// The print spooler's operations for one raw job. Each reports success; a
// handle names the printer that OpenPrinter opened. A job's operations may
// run on a thread of their own, while another thread reads the printer list.
class TSpooler {
 public:
  using THandle = std::uintptr_t;

  virtual ~TSpooler() = default;

  // An empty name opens the current printer and is set to its name; when
  // there is none, the call fails without a reason (LastErrorText empty).
  virtual bool OpenPrinter(std::string& printerName, THandle& handle) = 0;
  // Returns the job's identifier, 0 on failure.
  virtual std::uint32_t StartDocPrinter(THandle handle, const TDocInfo1& docInfo) = 0;
  virtual bool StartPagePrinter(THandle handle) = 0;
  virtual bool WritePrinter(THandle handle, const void* data, std::size_t count,
                            std::size_t& written) = 0;
  virtual bool EndPagePrinter(THandle handle) = 0;
  virtual bool EndDocPrinter(THandle handle) = 0;
  virtual bool ClosePrinter(THandle handle) = 0;

  // Read at the moment of printing. A list that cannot be read is empty, and
  // LastErrorText says why.
  virtual TPrinterList GetPrinterList() = 0;

  // Why the calling thread's last operation failed, in the spooler's own
  // words; empty after one that succeeded or when the spooler gave no reason.
  virtual std::string LastErrorText() = 0;

  // The same print service's queues; none where the spooler cannot manage
  // them, and then LastErrorText says why.
  virtual TPrintQueues* Queues() { return nullptr; }
};

// The spooler as the window asks for it at each print, so that it may be
// loaded with the first.
using TSpoolerSource = std::function<TSpooler&()>;
