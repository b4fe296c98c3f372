#include "RawPrinting.h"

#include <utility>

#include "Translate.h"

namespace {

std::string WithReason(const std::string& message, const std::string& reason) {
  return reason.empty() ? message : message + ": " + reason;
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
      FormatText(Translate("RawPrinting", "Ошибка печати документа \"%1\""), {documentName}),
      reason));
}

TPrinterList PrinterListFor(TSpooler& spooler, const std::string& documentName) {
  TPrinterList list = spooler.GetPrinterList();
  // A list the spooler could not read says nothing about there being no printer.
  if (list.Printers.empty()) {
    if (const std::string reason = spooler.LastErrorText(); !reason.empty()) {
      RaiseDocError(documentName, reason);
    }
  }
  return list;
}

bool SendRawToPrinter(TSpooler& spooler, std::string printerName, const std::string& documentName,
                      std::string_view data) {
  return SendRawJob(spooler, std::move(printerName), documentName, data).Id != 0;
}

TRawJob SendRawJob(TSpooler& spooler, std::string printerName, const std::string& documentName,
                   std::string_view data) {
  if (printerName.empty()) {
    printerName = DefaultPrinterName(PrinterListFor(spooler, documentName));
    if (printerName.empty()) return {};
  }
  // Printer lists may show "name on port"; the spooler knows the bare name.
  if (const auto cut = printerName.find(" on "); cut != std::string::npos) {
    printerName.erase(cut);
  }

  TSpooler::THandle handle{};
  if (!spooler.OpenPrinter(printerName, handle)) {
    throw ERAWPrintErrorPrinterName(
        WithReason(FormatText(Translate("RawPrinting", "Принтер \"%1\" недоступен"), {printerName}),
                   spooler.LastErrorText()));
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
