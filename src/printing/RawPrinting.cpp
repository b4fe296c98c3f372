#include "RawPrinting.h"

std::string DefaultPrinterName(TSpooler& spooler) {
  const TPrinterList list = spooler.GetPrinterList();
  if (list.PrinterIndex < 0 ||
      static_cast<std::size_t>(list.PrinterIndex) >= list.Printers.size()) {
    return {};
  }
  return list.Printers[static_cast<std::size_t>(list.PrinterIndex)];
}

void RaiseDocError(const std::string& documentName) {
  throw ERAWPrintError("Ошибка печати документа \"" + documentName + "\"");
}

bool SendRawToPrinter(TSpooler& spooler, std::string printerName, const std::string& documentName,
                      std::string_view data) {
  if (printerName.empty()) printerName = DefaultPrinterName(spooler);
  if (printerName.empty()) return false;
  // Printer lists may show "name on port"; the spooler knows the bare name.
  if (const auto cut = printerName.find(" on "); cut != std::string::npos) {
    printerName.erase(cut);
  }

  TSpooler::THandle handle{};
  if (!spooler.OpenPrinter(printerName, handle)) {
    throw ERAWPrintErrorPrinterName("Принтер \"" + printerName + "\" недоступен");
  }

  // Every stage that was started is ended, in reverse order, whatever fails;
  // any failure is reported once, as the document error.
  bool failed = false;
  bool result = false;
  if (spooler.StartDocPrinter(handle, TDocInfo1{documentName, "", "RAW"}) == 0) {
    failed = true;
  } else {
    if (!spooler.StartPagePrinter(handle)) {
      failed = true;
    } else {
      std::size_t written = 0;
      if (!spooler.WritePrinter(handle, data.data(), data.size(), written) ||
          written < data.size()) {
        failed = true;
      } else {
        result = true;
      }
      if (!spooler.EndPagePrinter(handle)) failed = true;
    }
    if (!spooler.EndDocPrinter(handle)) failed = true;
  }
  spooler.ClosePrinter(handle);
  if (failed) RaiseDocError(documentName);
  return result;
}
