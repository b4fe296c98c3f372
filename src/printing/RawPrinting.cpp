#include "RawPrinting.h"

#include <utility>

#include "Translate.h"

namespace {

std::string WithReason(const std::string& message, const std::string& reason) {
  return reason.empty() ? message : message + ": " + reason;
}

[[noreturn]] void RaisePrinterError(const std::string& printerName, const std::string& reason) {
  throw ERAWPrintErrorPrinterName(WithReason(
      FormatText(Translate("RawPrinting", "Принтер «%1» недоступен"), {printerName}), reason));
}

}  // namespace

std::string DefaultPrinterName(TSpooler& spooler) {
  return DefaultPrinterName(spooler.GetPrinterList());
}

std::string DefaultPrinterName(const TPrinterList& list) {
  if (list.PrinterIndex < 0 ||
      static_cast<std::size_t>(list.PrinterIndex) >= list.Printers.size()) {
    return {};
  }
  return list.Printers[static_cast<std::size_t>(list.PrinterIndex)];
}

void RaiseDocError(const std::string& documentName, const std::string& reason) {
  throw ERAWPrintError(WithReason(
      FormatText(Translate("RawPrinting", "Ошибка печати документа «%1»"), {documentName}),
      reason));
}

TRawJob SendRawToPrinter(TSpooler& spooler, std::string printerName,
                         const std::string& documentName, std::string_view data) {
  const bool current = printerName.empty();
  // Printer lists may show "name on port"; the spooler knows the bare name.
  if (const auto cut = printerName.find(" on "); cut != std::string::npos) {
    printerName.erase(cut);
  }
  // An empty name would open the current printer instead.
  if (!current && printerName.empty()) RaisePrinterError(printerName, {});

  TSpooler::THandle handle{};
  if (!spooler.OpenPrinter(printerName, handle)) {
    const std::string reason = spooler.LastErrorText();
    if (current) {
      // No current printer is no failure; not knowing which one it is, is one.
      if (reason.empty()) return {};
      RaiseDocError(documentName, reason);
    }
    RaisePrinterError(printerName, reason);
  }

  // Every stage that was started is ended, in reverse order, whatever fails;
  // the first failure is reported, as the document error with its reason.
  bool failed = false;
  std::string reason;
  const auto fail = [&] {
    if (!failed) reason = spooler.LastErrorText();
    failed = true;
  };
  TRawJob job{printerName, 0};
  const std::uint32_t started = spooler.StartDocPrinter(handle, TDocInfo1{documentName, "", "RAW"});
  if (started == 0) {
    fail();
  } else {
    if (!spooler.StartPagePrinter(handle)) {
      fail();
    } else {
      std::size_t written = 0;
      if (!spooler.WritePrinter(handle, data.data(), data.size(), written) ||
          written < data.size()) {
        fail();
      } else {
        job.Id = started;
      }
      if (!spooler.EndPagePrinter(handle)) fail();
    }
    if (!spooler.EndDocPrinter(handle)) fail();
  }
  spooler.ClosePrinter(handle);
  if (failed) RaiseDocError(documentName, reason);
  return job;
}
