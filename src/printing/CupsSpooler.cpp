#include "CupsSpooler.h"

#include <cups/cups.h>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "CupsRequest.h"
#include "Translate.h"

namespace {

using TClock = std::chrono::steady_clock;

// How long one call may take, however the scheduler answers. After a call
// that timed out none follows on its connection.
constexpr std::chrono::milliseconds Patience(2000);
// How long all the calls on one connection may take together: a job, or a
// reading of the printer list. The library's look for network printers
// while it reads the list adds at most a second, so the user hears within 5
// seconds that nobody answers, however slowly the scheduler trickles.
constexpr std::chrono::milliseconds Budget(4000);

// The scheduler asks for a password: nobody is there to type it (the program
// may run from a udev rule), and the library's own prompt would wait on the terminal.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// A list of destinations freed with its owner.
struct TDests {
  int Count = 0;
  cups_dest_t* Dests = nullptr;
  TDests() = default;
  TDests(const TDests&) = delete;
  TDests& operator=(const TDests&) = delete;
  ~TDests() { cupsFreeDests(Count, Dests); }
};

// CUPS writes an instance as "name/instance".
std::pair<std::string, std::string> SplitInstance(const std::string& printerName) {
  const auto slash = printerName.find('/');
  if (slash == std::string::npos) return {printerName, ""};
  return {printerName.substr(0, slash), printerName.substr(slash + 1)};
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// A line of an lpoptions file as the library reads it: what follows an
// unescaped "#" is a comment, and "\#" stands for "#".
std::string WithoutComment(const std::string& line) {
  std::string kept;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '#') {
      kept += '#';
      ++i;
    } else if (line[i] == '#') {
      break;
    } else {
      kept += line[i];
    }
  }
  return kept;
}

// The user's options for one destination from the lpoptions files, the
// system's and then the user's, as the printer list (cupsGetDests2) has
// them: the "Dest" or "Default" lines for the printer in both files, then
// those for its instance. Whether the instance is there.
struct TLocalOptions {
  bool HasInstance = false;
  std::vector<std::pair<std::string, std::string>> Options;
};

TLocalOptions LocalOptions(const std::string& name, const std::string& instance) {
  TLocalOptions local;
  const char* root = std::getenv("CUPS_SERVERROOT");
  std::vector<std::string> files{std::string(root != nullptr ? root : "/etc/cups") + "/lpoptions"};
  if (const char* home = std::getenv("HOME"))
    files.push_back(std::string(home) + "/.cups/lpoptions");
  std::vector<std::string> printerLines, instanceLines;
  for (const std::string& file : files) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(WithoutComment(line));
      std::string kind, dest;
      words >> kind >> dest;
      if (!SameName(kind, "Dest") && !SameName(kind, "Default")) continue;
      const auto [destName, destInstance] = SplitInstance(dest);
      if (!SameName(destName, name)) continue;
      std::string rest;
      std::getline(words, rest);
      if (destInstance.empty()) {
        printerLines.push_back(rest);
      } else if (!instance.empty() && SameName(destInstance, instance)) {
        local.HasInstance = true;
        instanceLines.push_back(rest);
      }
    }
  }
  printerLines.insert(printerLines.end(), instanceLines.begin(), instanceLines.end());
  // A later line's value for an option replaces an earlier one's.
  cups_option_t* options = nullptr;
  int count = 0;
  for (const std::string& rest : printerLines)
    count = cupsParseOptions(rest.c_str(), count, &options);
  for (int i = 0; i < count; ++i) local.Options.emplace_back(options[i].name, options[i].value);
  cupsFreeOptions(count, options);
  return local;
}

}  // namespace

bool IsSuccessfulIppStatus(int status) {
  // IPP gives the whole range 0x0000..0x00FF to "successful" status codes.
  return status >= IPP_STATUS_OK && status <= 0x00FF;
}

// A connection to the scheduler the CUPS clients use. The library's shared
// connection waits for ever on a scheduler that accepts but does not answer,
// and a timeout on silence never comes while a server trickles bytes; on this
// one every call gives up at its deadline: a watchdog cuts the socket then.
class TCupsSpooler::TConnection {
 public:
  TConnection()
      : Http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                          static_cast<int>(Patience.count()), nullptr)) {
    // The library keeps its callback per thread: set on the thread that uses this connection.
    cupsSetPasswordCB2(NoPassword, nullptr);
    if (Http == nullptr) return;
    // Silence ends a call at once after the deadline.
    httpSetTimeout(Http, 0.25, OnSilence, this);
    Watchdog = std::thread([this] { Watch(); });
  }
  ~TConnection() {
    {
      const std::lock_guard lock(Mutex);
      Closing = true;
    }
    Wake.notify_one();
    if (Watchdog.joinable()) Watchdog.join();
    httpClose(Http);
  }
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;

  // Gives the next call its time, within what is left of the connection's.
  void Begin() {
    {
      const std::lock_guard lock(Mutex);
      Deadline = std::min(TClock::now() + Patience, Opened + Budget);
    }
    Wake.notify_one();
  }

  // Whether the destinations could not be read: count of them came back.
  bool ListFailed(int count) const {
    if (TimedOut) return true;
    // No destinations is an answer; anything else that left the list empty is a failure.
    return count == 0 && (HttpFailed() || (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND &&
                                           !IsSuccessfulIppStatus(cupsLastError())));
  }

  // Why the last call on the connection failed.
  std::string Reason() const {
    const std::string server = cupsServer();
    if (Http == nullptr) {
      return FormatText(Translate("CupsSpooler", "нет связи со службой печати (%1)"), {server});
    }
    if (TimedOut)
      return FormatText(Translate("CupsSpooler", "служба печати (%1) не отвечает"), {server});
    // Something other than CUPS on its port, or a proxy, answers in plain HTTP.
    if (const http_status_t http = httpGetStatus(Http); http >= HTTP_STATUS_MULTIPLE_CHOICES) {
      return FormatText(Translate("CupsSpooler", "служба печати (%1) ответила: HTTP %2 %3"),
                        {server, std::to_string(http), httpStatus(http)});
    }
    const int error = httpError(Http);
    if (const ipp_status_t status = cupsLastError(); !IsSuccessfulIppStatus(status)) {
      // No response, and the socket was closed or reset: the other side hung up.
      const bool hungUp = error == 0 || error == EPIPE || error == ECONNRESET;
      if (hungUp && httpGetStatus(Http) < HTTP_STATUS_OK) {
        return FormatText(
            Translate("CupsSpooler", "служба печати (%1) закрыла соединение, не ответив"),
            {server});
      }
      const char* text = cupsLastErrorString();
      return text != nullptr ? text : ippErrorString(status);
    }
    if (error != 0) return std::strerror(error);
    return {};
  }

  // Whether the last answer was a plain HTTP failure rather than the scheduler's.
  bool HttpFailed() const { return httpGetStatus(Http) >= HTTP_STATUS_MULTIPLE_CHOICES; }

  http_t* const Http;
  // Once set, the scheduler is not asked again on this connection.
  std::atomic<bool> TimedOut = false;

 private:
  static int OnSilence(http_t*, void* data) {
    auto* self = static_cast<TConnection*>(data);
    const std::lock_guard lock(self->Mutex);
    if (TClock::now() >= self->Deadline) self->TimedOut = true;
    return self->TimedOut ? 0 : 1;
  }

  // Cuts the socket when a call outlives its deadline; the library may connect
  // again within the call, so the cut is repeated until the call gives up.
  void Watch() {
    std::unique_lock lock(Mutex);
    while (!Closing) {
      if (TClock::now() < Deadline) {
        Wake.wait_until(lock, Deadline);
        continue;
      }
      TimedOut = true;
      ::shutdown(httpGetFd(Http), SHUT_RDWR);
      Wake.wait_for(lock, std::chrono::milliseconds(100));
    }
  }

  std::mutex Mutex;
  std::condition_variable Wake;
  const TClock::time_point Opened = TClock::now();
  TClock::time_point Deadline = Opened + Patience;
  bool Closing = false;
  std::thread Watchdog;
};

TCupsSpooler::TCupsSpooler() = default;

TCupsSpooler::~TCupsSpooler() {
  for (auto& [handle, printer] : Printers) CancelJob(*printer);
}

void TCupsSpooler::SetError(std::string text) {
  const std::lock_guard lock(Mutex);
  Errors[std::this_thread::get_id()] = std::move(text);
}

std::string TCupsSpooler::LastErrorText() {
  const std::lock_guard lock(Mutex);
  const auto it = Errors.find(std::this_thread::get_id());
  return it == Errors.end() ? std::string() : it->second;
}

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
    cupsCancelJob2(printer.Connection->Http, printer.Name.c_str(), printer.JobId, 0);
  }
  printer.JobId = 0;
}

// The user's current printer, from the list: it holds the user's instances
// and default, and each destination's options. Not cupsGetNamedDest: that
// one looks further on the shared connection when the scheduler does not answer.
std::unique_ptr<TCupsSpooler::TOpenPrinter> TCupsSpooler::CurrentPrinter(TConnection& connection,
                                                                         std::string& printerName) {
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
// user's options for it from the lpoptions files.
std::unique_ptr<TCupsSpooler::TOpenPrinter> TCupsSpooler::NamedPrinter(
    TConnection& connection, const std::string& name, const std::string& instance) {
  ipp_t* request = PrinterRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, name);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-name");
  ipp_t* response = cupsDoRequest(connection.Http, request, "/");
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
  TLocalOptions local = LocalOptions(printer->Name, instance);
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
  auto connection = std::make_unique<TConnection>();
  if (connection->Http == nullptr) {
    SetError(connection->Reason());
    return false;
  }
  connection->Begin();
  auto printer = current ? CurrentPrinter(*connection, printerName)
                         : NamedPrinter(*connection, name, instance);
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
  ipp_t* response = cupsDoRequest(printer->Connection->Http, request, resource.c_str());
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
  TConnection connection;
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
