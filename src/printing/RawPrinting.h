#pragma once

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

[[noreturn]] void RaiseDocError(const std::string& documentName);

// Sends data unchanged to a printer as one job of data type "RAW". An empty
// printer name means the current printer. Returns false, sending nothing, when
// there is no printer to send to; raises ERAWPrintError (or its
// ERAWPrintErrorPrinterName) when the spooler fails.
bool SendRawToPrinter(TSpooler& spooler, std::string printerName, const std::string& documentName,
                      std::string_view data);
