#include "CupsSpooler.h"

#include <cups/cups.h>

namespace {

// CUPS writes an instance as "name/instance".
std::pair<std::string, std::string> SplitInstance(const std::string& printerName) {
  const auto slash = printerName.find('/');
  if (slash == std::string::npos) return {printerName, ""};
  return {printerName.substr(0, slash), printerName.substr(slash + 1)};
}

}  // namespace

TCupsSpooler::~TCupsSpooler() {
  for (auto& [handle, printer] : Printers) CancelJob(printer);
}

TCupsSpooler::TOpenPrinter* TCupsSpooler::Find(THandle handle) {
  const auto it = Printers.find(handle);
  return it == Printers.end() ? nullptr : &it->second;
}

void TCupsSpooler::CancelJob(TOpenPrinter& printer) {
  if (printer.JobId != 0) cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.Name.c_str(), printer.JobId, 0);
  printer.JobId = 0;
}

bool TCupsSpooler::OpenPrinter(const std::string& printerName, THandle& handle) {
  if (printerName.empty()) return false;
  auto [name, instance] = SplitInstance(printerName);
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(),
                                       instance.empty() ? nullptr : instance.c_str());
  if (dest == nullptr) return false;
  cupsFreeDests(1, dest);
  handle = NextHandle++;
  Printers[handle] = TOpenPrinter{name, {}, 0, false, false};
  return true;
}

std::uint32_t TCupsSpooler::StartDocPrinter(THandle handle, const TDocInfo1& docInfo) {
  TOpenPrinter* printer = Find(handle);
  if (printer == nullptr || printer->JobId != 0) return 0;
  printer->DocName = docInfo.DocName;
  printer->JobId =
      cupsCreateJob(CUPS_HTTP_DEFAULT, printer->Name.c_str(), docInfo.DocName.c_str(), 0, nullptr);
  return static_cast<std::uint32_t>(printer->JobId);
}

bool TCupsSpooler::StartPagePrinter(THandle handle) {
  TOpenPrinter* printer = Find(handle);
  if (printer == nullptr || printer->JobId == 0 || printer->DocumentStarted) return false;
  printer->DocumentStarted =
      cupsStartDocument(CUPS_HTTP_DEFAULT, printer->Name.c_str(), printer->JobId,
                        printer->DocName.c_str(), CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE;
  return printer->DocumentStarted;
}

bool TCupsSpooler::WritePrinter(THandle handle, const void* data, std::size_t count,
                                std::size_t& written) {
  written = 0;
  TOpenPrinter* printer = Find(handle);
  if (printer == nullptr || !printer->DocumentStarted || printer->WriteFailed) return false;
  if (count > 0 && cupsWriteRequestData(CUPS_HTTP_DEFAULT, static_cast<const char*>(data), count) !=
                       HTTP_STATUS_CONTINUE) {
    printer->WriteFailed = true;
    return false;
  }
  written = count;
  return true;
}

bool TCupsSpooler::EndPagePrinter(THandle handle) { return Find(handle) != nullptr; }

bool TCupsSpooler::EndDocPrinter(THandle handle) {
  TOpenPrinter* printer = Find(handle);
  if (printer == nullptr || printer->JobId == 0) return false;
  bool ok = true;
  if (printer->DocumentStarted) {
    // The request is always completed; a job that did not get all its data is
    // then cancelled rather than printed in part.
    ok = cupsFinishDocument(CUPS_HTTP_DEFAULT, printer->Name.c_str()) == IPP_STATUS_OK &&
         !printer->WriteFailed;
    printer->DocumentStarted = false;
    if (ok) printer->JobId = 0;
  }
  CancelJob(*printer);
  return ok;
}

bool TCupsSpooler::ClosePrinter(THandle handle) {
  TOpenPrinter* printer = Find(handle);
  if (printer == nullptr) return false;
  CancelJob(*printer);
  Printers.erase(handle);
  return true;
}

TPrinterList TCupsSpooler::GetPrinterList() {
  TPrinterList list;
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < count; ++i) {
    std::string name = dests[i].name;
    if (dests[i].instance != nullptr) name += std::string("/") + dests[i].instance;
    if (dests[i].is_default) list.PrinterIndex = static_cast<int>(list.Printers.size());
    list.Printers.push_back(std::move(name));
  }
  cupsFreeDests(count, dests);
  return list;
}
