#include "CupsSpooler.h"

#include <cups/cups.h>

#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "Translate.h"

namespace {

using TClock = std::chrono::steady_clock;

// How long one call may take, however the scheduler answers. After a call
// that timed out none follows on its connection, so the user hears within 5
// seconds that nobody answers.
constexpr std::chrono::milliseconds Patience(2000);

// CUPS writes an instance as "name/instance".
std::pair<std::string, std::string> SplitInstance(const std::string& printerName) {
  const auto slash = printerName.find('/');
  if (slash == std::string::npos) return {printerName, ""};
  return {printerName.substr(0, slash), printerName.substr(slash + 1)};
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

  // Gives the next call its time.
  void Begin() {
    {
      const std::lock_guard lock(Mutex);
      Deadline = TClock::now() + Patience;
    }
    Wake.notify_one();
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
  TClock::time_point Deadline = TClock::now() + Patience;
  bool Closing = false;
  std::thread Watchdog;
};

TCupsSpooler::TCupsSpooler() = default;

TCupsSpooler::~TCupsSpooler() {
  for (auto& [handle, printer] : Printers) CancelJob(printer);
}

TCupsSpooler::TOpenPrinter* TCupsSpooler::Find(THandle handle) {
  const auto it = Printers.find(handle);
  return it == Printers.end() ? nullptr : &it->second;
}

bool TCupsSpooler::Begin(TOpenPrinter& printer) {
  if (printer.Connection->TimedOut) {
    ErrorText = printer.Connection->Reason();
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

bool TCupsSpooler::OpenPrinter(const std::string& printerName, THandle& handle) {
  ErrorText.clear();
  if (printerName.empty()) return false;
  auto connection = std::make_unique<TConnection>();
  if (connection->Http == nullptr) {
    ErrorText = connection->Reason();
    return false;
  }
  const auto [name, instance] = SplitInstance(printerName);
  // The list, not cupsGetNamedDest: that one looks further on the shared
  // connection when the scheduler does not answer.
  connection->Begin();
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(connection->Http, &dests);
  const cups_dest_t* dest =
      cupsGetDest(name.c_str(), instance.empty() ? nullptr : instance.c_str(), count, dests);
  if (dest == nullptr) {
    cupsFreeDests(count, dests);
    if (!connection->TimedOut) {
      // The scheduler's own words about a name it does not know.
      char uri[HTTP_MAX_URI];
      httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost",
                       ippPort(), "/printers/%s", name.c_str());
      ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
      ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
      connection->Begin();
      ippDelete(cupsDoRequest(connection->Http, request, "/"));
    }
    ErrorText = connection->Reason();
    return false;
  }
  TOpenPrinter printer;
  printer.Name = name;
  printer.Connection = std::move(connection);
  for (int i = 0; i < dest->num_options; ++i) {
    printer.Options.emplace_back(dest->options[i].name, dest->options[i].value);
  }
  cupsFreeDests(count, dests);
  handle = NextHandle++;
  Printers.emplace(handle, std::move(printer));
  return true;
}

std::uint32_t TCupsSpooler::StartDocPrinter(THandle handle, const TDocInfo1& docInfo) {
  ErrorText.clear();
  TOpenPrinter* printer = Find(handle);
  if (printer == nullptr || printer->JobId != 0 || !Begin(*printer)) return 0;
  printer->DocName = docInfo.DocName;
  // The destination's options (an instance's copies, say) go with the job, as lp sends them.
  cups_option_t* options = nullptr;
  int optionCount = 0;
  for (const auto& [name, value] : printer->Options) {
    optionCount = cupsAddOption(name.c_str(), value.c_str(), optionCount, &options);
  }
  printer->JobId = cupsCreateJob(printer->Connection->Http, printer->Name.c_str(),
                                 docInfo.DocName.c_str(), optionCount, options);
  cupsFreeOptions(optionCount, options);
  if (printer->JobId == 0 || printer->Connection->TimedOut) {
    ErrorText = printer->Connection->Reason();
    return 0;
  }
  return static_cast<std::uint32_t>(printer->JobId);
}

bool TCupsSpooler::StartPagePrinter(THandle handle) {
  ErrorText.clear();
  TOpenPrinter* printer = Find(handle);
  if (printer == nullptr || printer->JobId == 0 || printer->DocumentStarted || !Begin(*printer)) {
    return false;
  }
  printer->DocumentStarted =
      cupsStartDocument(printer->Connection->Http, printer->Name.c_str(), printer->JobId,
                        printer->DocName.c_str(), CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE &&
      !printer->Connection->TimedOut;
  if (!printer->DocumentStarted) ErrorText = printer->Connection->Reason();
  return printer->DocumentStarted;
}

bool TCupsSpooler::WritePrinter(THandle handle, const void* data, std::size_t count,
                                std::size_t& written) {
  ErrorText.clear();
  written = 0;
  TOpenPrinter* printer = Find(handle);
  if (printer == nullptr || !printer->DocumentStarted || printer->WriteFailed || !Begin(*printer)) {
    return false;
  }
  if (count > 0 && (cupsWriteRequestData(printer->Connection->Http, static_cast<const char*>(data),
                                         count) != HTTP_STATUS_CONTINUE ||
                    printer->Connection->TimedOut)) {
    printer->WriteFailed = true;
    ErrorText = printer->Connection->Reason();
    return false;
  }
  written = count;
  return true;
}

bool TCupsSpooler::EndPagePrinter(THandle handle) {
  ErrorText.clear();
  return Find(handle) != nullptr;
}

bool TCupsSpooler::EndDocPrinter(THandle handle) {
  ErrorText.clear();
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
    } else if (ErrorText.empty()) {
      ErrorText = printer->Connection->Reason();
    }
  }
  CancelJob(*printer);
  return ok;
}

bool TCupsSpooler::ClosePrinter(THandle handle) {
  ErrorText.clear();
  TOpenPrinter* printer = Find(handle);
  if (printer == nullptr) return false;
  CancelJob(*printer);
  Printers.erase(handle);
  return true;
}

TPrinterList TCupsSpooler::GetPrinterList() {
  ErrorText.clear();
  TPrinterList list;
  TConnection connection;
  if (connection.Http == nullptr) {
    ErrorText = connection.Reason();
    return list;
  }
  connection.Begin();
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(connection.Http, &dests);
  // No destinations is an answer; anything else that left the list empty is a failure.
  if (count == 0 && (connection.TimedOut || connection.HttpFailed() ||
                     (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND &&
                      !IsSuccessfulIppStatus(cupsLastError())))) {
    ErrorText = connection.Reason();
  }
  for (int i = 0; i < count; ++i) {
    std::string name = dests[i].name;
    if (dests[i].instance != nullptr) name += std::string("/") + dests[i].instance;
    if (dests[i].is_default) list.PrinterIndex = static_cast<int>(list.Printers.size());
    list.Printers.push_back(std::move(name));
  }
  cupsFreeDests(count, dests);
  return list;
}
