#include "CupsSpooler.h"

#include <cups/cups.h>

#include <mutex>
#include <thread>

#include "CupsConnection.h"
#include "CupsRequest.h"
#include "Lpoptions.h"
#include "Translate.h"

namespace {

// A list of destinations freed with its owner.
struct TDests {
  int Count = 0;
  cups_dest_t* Dests = nullptr;
  TDests() = default;
  TDests(const TDests&) = delete;
  TDests& operator=(const TDests&) = delete;
  ~TDests() { cupsFreeDests(Count, Dests); }
};

}  // namespace

TCupsSpooler::TCupsSpooler() = default;

TCupsSpooler::~TCupsSpooler() {
  for (auto& [handle, printer] : Printers) CancelJob(*printer);
}

void TCupsSpooler::SetError(std::string text) { Errors.Set(std::move(text)); }

std::string TCupsSpooler::LastErrorText() { return Errors.Get(); }

TCupsSpooler::TOpenPrinter* TCupsSpooler::Find(THandle handle) {
  const std::lock_guard lock(Mutex);
  const auto it = Printers.find(handle);
  return it == Printers.end() ? nullptr : it->second.get();
}

bool TCupsSpooler::Begin(TOpenPrinter& printer) {
  if (printer.Connection->TimedOut) {
    SetError(printer.Connection->Reason());
    return false;
  }
  printer.Connection->Begin();
  return true;
}

void TCupsSpooler::CancelJob(TOpenPrinter& printer) {
  if (printer.JobId != 0 && !printer.Connection->TimedOut) {
    printer.Connection->Begin();
    ipp_t* request = PrinterRequest(IPP_OP_CANCEL_JOB, printer.Name);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", printer.JobId);
    ippDelete(printer.Connection->Request(request, "/jobs/"));
  }
  printer.JobId = 0;
}

// The user's current printer, from the list: it holds the user's instances
// and default, and each destination's options. Not cupsGetNamedDest: that
// one looks further on the shared connection when the scheduler does not answer.
std::unique_ptr<TCupsSpooler::TOpenPrinter> TCupsSpooler::CurrentPrinter(
    TCupsConnection& connection, std::string& printerName) {
  TDests dests;
  dests.Count = cupsGetDests2(connection.Http, &dests.Dests);
  if (connection.ListFailed(dests.Count)) {
    SetError(connection.Reason());
    return nullptr;
  }
  // No current printer: nothing failed.
  const cups_dest_t* dest = cupsGetDest(nullptr, nullptr, dests.Count, dests.Dests);
  if (dest == nullptr) return nullptr;
  auto printer = std::make_unique<TOpenPrinter>();
  printer->Name = dest->name;
  printerName = dest->instance != nullptr ? printer->Name + "/" + dest->instance : printer->Name;
  for (int i = 0; i < dest->num_options; ++i) {
    printer->Options.emplace_back(dest->options[i].name, dest->options[i].value);
  }
  return printer;
}

// A named printer: one question to the scheduler about that queue alone (the
// list would also ask for the default and browse the network), and the
// user's options for it, as read from the lpoptions files.
std::unique_ptr<TCupsSpooler::TOpenPrinter> TCupsSpooler::NamedPrinter(TCupsConnection& connection,
                                                                       const std::string& name,
                                                                       const std::string& instance,
                                                                       TLocalOptions local) {
  ipp_t* request = PrinterRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, name);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-name");
  ipp_t* response = connection.Request(request, "/");
  ipp_attribute_t* found = ippFindAttribute(response, "printer-name", IPP_TAG_NAME);
  // The scheduler's own words about a name it does not know.
  if (connection.TimedOut || !IsSuccessfulIppStatus(cupsLastError())) {
    ippDelete(response);
    SetError(connection.Reason());
    return nullptr;
  }
  auto printer = std::make_unique<TOpenPrinter>();
  printer->Name = found != nullptr ? ippGetString(found, 0, nullptr) : name;
  ippDelete(response);
  if (!instance.empty() && !local.HasInstance) {
    SetError(FormatText(Translate("CupsSpooler", "у принтера «%1» нет экземпляра «%2»"),
                        {printer->Name, instance}));
    return nullptr;
  }
  printer->Options = std::move(local.Options);
  return printer;
}

bool TCupsSpooler::OpenPrinter(std::string& printerName, THandle& handle) {
  SetError({});
  const bool current = printerName.empty();
  const auto [name, instance] = SplitInstance(printerName);
  if (!current && printerName.find('/') != std::string::npos && instance.empty()) {
    SetError(Translate("CupsSpooler", "после «/» нет имени экземпляра"));
    return false;
  }
  // Read before the connection's time starts (names are matched without
  // case, as the scheduler spells them or not); the list reads them itself.
  const TLpoptionsFiles lpoptions = ReadLpoptionsFiles();
  if (!lpoptions.Problem.empty()) {
    SetError(lpoptions.Problem);
    return false;
  }
  TLocalOptions local = current ? TLocalOptions{} : LocalOptions(lpoptions, name, instance);
  auto connection = std::make_unique<TCupsConnection>();
  if (connection->Http == nullptr) {
    SetError(connection->Reason());
    return false;
  }
  connection->Begin();
  auto printer = current ? CurrentPrinter(*connection, printerName)
                         : NamedPrinter(*connection, name, instance, std::move(local));
  if (printer == nullptr) return false;
  printer->Connection = std::move(connection);
  const std::lock_guard lock(Mutex);
  handle = NextHandle++;
  Printers.emplace(handle, std::move(printer));
  return true;
}

std::uint32_t TCupsSpooler::StartDocPrinter(THandle handle, const TDocInfo1& docInfo) {
  SetError({});
  TOpenPrinter* printer = Find(handle);
  if (printer == nullptr || printer->JobId != 0 || !Begin(*printer)) return 0;
  printer->DocName = docInfo.DocName;
  // The job is created here, on this connection, as cupsCreateJob would
  // create it after looking the printer up once more on the shared one. The
  // destination's options (an instance's copies, say) go with it, as lp sends them.
  cups_option_t* options = nullptr;
  int optionCount = 0;
  for (const auto& [name, value] : printer->Options) {
    optionCount = cupsAddOption(name.c_str(), value.c_str(), optionCount, &options);
  }
  ipp_t* request = PrinterRequest(IPP_OP_CREATE_JOB, printer->Name);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
               docInfo.DocName.c_str());
  for (const ipp_tag_t group : {IPP_TAG_OPERATION, IPP_TAG_JOB, IPP_TAG_SUBSCRIPTION}) {
    cupsEncodeOptions2(request, optionCount, options, group);
  }
  cupsFreeOptions(optionCount, options);
  const std::string resource = "/printers/" + printer->Name;
  ipp_t* response = printer->Connection->Request(request, resource);
  if (ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER)) {
    printer->JobId = ippGetInteger(id, 0);
  }
  ippDelete(response);
  if (printer->JobId == 0 || printer->Connection->TimedOut) {
    SetError(printer->Connection->Reason());
    return 0;
  }
  return static_cast<std::uint32_t>(printer->JobId);
}

bool TCupsSpooler::StartPagePrinter(THandle handle) {
  SetError({});
  TOpenPrinter* printer = Find(handle);
  if (printer == nullptr || printer->JobId == 0 || printer->DocumentStarted || !Begin(*printer)) {
    return false;
  }
  printer->DocumentStarted =
      cupsStartDocument(printer->Connection->Http, printer->Name.c_str(), printer->JobId,
                        printer->DocName.c_str(), CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE &&
      !printer->Connection->TimedOut;
  if (!printer->DocumentStarted) SetError(printer->Connection->Reason());
  return printer->DocumentStarted;
}

bool TCupsSpooler::WritePrinter(THandle handle, const void* data, std::size_t count,
                                std::size_t& written) {
  SetError({});
  written = 0;
  TOpenPrinter* printer = Find(handle);
  if (printer == nullptr || !printer->DocumentStarted || printer->WriteFailed || !Begin(*printer)) {
    return false;
  }
  if (count > 0 && (cupsWriteRequestData(printer->Connection->Http, static_cast<const char*>(data),
                                         count) != HTTP_STATUS_CONTINUE ||
                    printer->Connection->TimedOut)) {
    printer->WriteFailed = true;
    SetError(printer->Connection->Reason());
    return false;
  }
  written = count;
  return true;
}

bool TCupsSpooler::EndPagePrinter(THandle handle) {
  SetError({});
  return Find(handle) != nullptr;
}

bool TCupsSpooler::EndDocPrinter(THandle handle) {
  SetError({});
  TOpenPrinter* printer = Find(handle);
  if (printer == nullptr || printer->JobId == 0) return false;
  bool ok = true;
  if (printer->DocumentStarted) {
    printer->DocumentStarted = false;
    // The request is always completed; a job that did not get all its data is
    // then cancelled rather than printed in part.
    ok = Begin(*printer) &&
         IsSuccessfulIppStatus(
             cupsFinishDocument(printer->Connection->Http, printer->Name.c_str())) &&
         !printer->Connection->TimedOut && !printer->WriteFailed;
    if (ok) {
      printer->JobId = 0;
    } else if (LastErrorText().empty()) {
      SetError(printer->Connection->Reason());
    }
  }
  CancelJob(*printer);
  return ok;
}

bool TCupsSpooler::ClosePrinter(THandle handle) {
  SetError({});
  TOpenPrinter* printer = Find(handle);
  if (printer == nullptr) return false;
  CancelJob(*printer);
  std::unique_ptr<TOpenPrinter> closed;
  {
    const std::lock_guard lock(Mutex);
    const auto it = Printers.find(handle);
    closed = std::move(it->second);
    Printers.erase(it);
  }
  return true;
}

TPrinterList TCupsSpooler::GetPrinterList() {
  SetError({});
  TPrinterList list;
  // The library reads them too, as they are: one in their place that would
  // hold it for ever is refused first.
  if (const std::string problem = ReadLpoptionsFiles().Problem; !problem.empty()) {
    SetError(problem);
    return list;
  }
  TCupsConnection connection;
  if (connection.Http == nullptr) {
    SetError(connection.Reason());
    return list;
  }
  connection.Begin();
  TDests dests;
  dests.Count = cupsGetDests2(connection.Http, &dests.Dests);
  if (connection.ListFailed(dests.Count)) SetError(connection.Reason());
  for (int i = 0; i < dests.Count; ++i) {
    const cups_dest_t& dest = dests.Dests[i];
    std::string name = dest.name;
    if (dest.instance != nullptr) name += std::string("/") + dest.instance;
    if (dest.is_default) list.PrinterIndex = static_cast<int>(list.Printers.size());
    list.Printers.push_back(std::move(name));
  }
  return list;
}
