#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Spooler.h"

class ERAWPrintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ERAWPrintErrorPrinterName : public ERAWPrintError {
 public:
  using ERAWPrintError::ERAWPrintError;
};

// The current printer's name, or empty when there is none.
std::string DefaultPrinterName(TSpooler& spooler);
std::string DefaultPrinterName(const TPrinterList& list);

// Raises ERAWPrintError for the document, with the spooler's reason when it gave one.
[[noreturn]] void RaiseDocError(const std::string& documentName, const std::string& reason);

// A job the spooler took: the printer as opened, and the job's identifier (0: none was made).
struct TRawJob {
  std::string Printer;
  std::uint32_t Id = 0;
};

// Sends data unchanged to a printer as one job of data type "RAW", and says
// which printer took which job. An empty printer name means the current
// printer; when there is none, nothing is sent and the job's Id is 0. Raises
// ERAWPrintError (or its ERAWPrintErrorPrinterName) when the spooler fails,
// also when it cannot tell which printer is current. A job that was started
// and failed is ended.
TRawJob SendRawToPrinter(TSpooler& spooler, std::string printerName,
                         const std::string& documentName, std::string_view data);
