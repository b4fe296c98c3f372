#include "CupsQueues.h"

#include <cups/cups.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "CupsRequest.h"
#include "CupsSpooler.h"
#include "Translate.h"

namespace {

using TClock = std::chrono::steady_clock;

// How long the backends may look for devices, in seconds, as lpinfo's --timeout.
constexpr int DeviceTimeout = 10;

// A connection that gives up once the scheduler has been silent past the
// deadline; a call also never asks for a password.
class TAdminConnection {
 public:
  explicit TAdminConnection(std::chrono::seconds patience)
      : Deadline(TClock::now() + patience),
        Http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                          static_cast<int>(std::chrono::milliseconds(patience).count()), nullptr)) {
    cupsSetPasswordCB2([](const char*, http_t*, const char*, const char*,
                          void*) -> const char* { return nullptr; },
                       nullptr);
    if (Http != nullptr) httpSetTimeout(Http, 0.25, OnSilence, this);
  }
  ~TAdminConnection() {
    httpClose(Http);
    // Printing asks for a password as the library does.
    cupsSetPasswordCB2(nullptr, nullptr);
  }
  TAdminConnection(const TAdminConnection&) = delete;
  TAdminConnection& operator=(const TAdminConnection&) = delete;

  // Why the last call failed; empty when it did not.
  std::string Reason() const {
    const std::string server = cupsServer();
    if (Http == nullptr) {
      return FormatText(Translate("CupsQueues", "нет связи со службой печати (%1)"), {server});
    }
    if (TimedOut) {
      return FormatText(Translate("CupsQueues", "служба печати (%1) не отвечает"), {server});
    }
    const ipp_status_t status = cupsLastError();
    if (IsSuccessfulIppStatus(status)) return {};
    if (status == IPP_STATUS_ERROR_FORBIDDEN || status == IPP_STATUS_ERROR_NOT_AUTHENTICATED ||
        status == IPP_STATUS_ERROR_NOT_AUTHORIZED) {
      return FormatText(
          Translate("CupsQueues",
                    "служба печати не разрешает пользователю %1 управлять принтерами. Это могут "
                    "члены группы lpadmin: добавьте пользователя в неё (sudo adduser %1 "
                    "lpadmin) и войдите в систему заново"),
          {cupsUser()});
    }
    const char* text = cupsLastErrorString();
    return text != nullptr && *text != '\0' ? text : ippErrorString(status);
  }

  const TClock::time_point Deadline;
  http_t* const Http;
  std::atomic<bool> TimedOut = false;

 private:
  static int OnSilence(http_t*, void* data) {
    auto* self = static_cast<TAdminConnection*>(data);
    if (TClock::now() >= self->Deadline) self->TimedOut = true;
    return self->TimedOut ? 0 : 1;
  }
};

// A file in memory with the text, for a request that carries a file.
class TMemoryFile {
 public:
  explicit TMemoryFile(const std::string& text) : Fd(::memfd_create("dotfont-ppd", MFD_CLOEXEC)) {
    std::size_t done = 0;
    while (Fd >= 0 && done < text.size()) {
      const ssize_t n = ::write(Fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        Error = errno;
        ::close(Fd);
        Fd = -1;
        return;
      }
      done += static_cast<std::size_t>(n);
    }
    if (Fd < 0) {
      Error = errno;
    } else {
      ::lseek(Fd, 0, SEEK_SET);
    }
  }
  ~TMemoryFile() {
    if (Fd >= 0) ::close(Fd);
  }
  TMemoryFile(const TMemoryFile&) = delete;
  TMemoryFile& operator=(const TMemoryFile&) = delete;

  int Fd;
  int Error = 0;
};

// Whether the scheduler runs here: on a local socket, or on this machine's loopback.
bool IsLocalServer(std::string_view server) {
  if (server.starts_with('/')) return true;
  if (server.starts_with("[::1]")) return true;
  const std::string_view host = server.substr(0, server.find(':'));
  return host == "localhost" || host == "127.0.0.1" || server == "::1";
}

}  // namespace

std::string TCupsQueues::FilterFolder() {
  if (!IsLocalServer(cupsServer())) return {};
  const char* serverBin = std::getenv("CUPS_SERVERBIN");
  return std::string(serverBin != nullptr && *serverBin == '/' ? serverBin
                                                               : DOTFONT_CUPS_SERVERBIN) +
         "/filter";
}

bool TCupsQueues::AddModifyPrinter(const std::string& name, const TQueueSetup& setup) {
  ErrorText.clear();
  const TMemoryFile file(setup.Ppd);
  if (file.Fd < 0) {
    ErrorText = std::strerror(file.Error);
    return false;
  }
  const TAdminConnection connection(std::chrono::seconds(10));
  if (connection.Http == nullptr) {
    ErrorText = connection.Reason();
    return false;
  }
  // As lpadmin -p NAME -v URI -P PPD -E: one request, the PPD as its file.
  ipp_t* request = PrinterRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER, name);
  ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr,
               setup.DeviceUri.c_str());
  ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
  ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
  // As lpadmin -o printer-is-shared=true.
  if (setup.Shared) ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-shared", 1);
  ippDelete(cupsDoIORequest(connection.Http, request, "/admin/", file.Fd, -1));
  ErrorText = connection.Reason();
  return ErrorText.empty();
}

std::optional<TQueueInfo> TCupsQueues::FindQueue(const std::string& name) {
  ErrorText.clear();
  const TAdminConnection connection(std::chrono::seconds(10));
  if (connection.Http == nullptr) {
    ErrorText = connection.Reason();
    return std::nullopt;
  }
  ipp_t* request = PrinterRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, name);
  static const char* const Wanted[] = {"printer-name", "printer-make-and-model"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(Wanted)), nullptr, Wanted);
  ipp_t* response = cupsDoRequest(connection.Http, request, "/");
  std::optional<TQueueInfo> queue;
  if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
    ippDelete(response);
    return queue;
  }
  ErrorText = connection.Reason();
  if (ErrorText.empty()) {
    const auto text = [response](const char* attribute) {
      const char* value =
          ippGetString(ippFindAttribute(response, attribute, IPP_TAG_ZERO), 0, nullptr);
      return std::string(value != nullptr ? value : "");
    };
    queue = TQueueInfo{text("printer-name"), text("printer-make-and-model")};
    if (queue->Name.empty()) queue->Name = name;
  }
  ippDelete(response);
  return queue;
}

bool TCupsQueues::SetDefaultPrinter(const std::string& name) {
  ErrorText.clear();
  const TAdminConnection connection(std::chrono::seconds(10));
  if (connection.Http == nullptr) {
    ErrorText = connection.Reason();
    return false;
  }
  ippDelete(
      cupsDoRequest(connection.Http, PrinterRequest(IPP_OP_CUPS_SET_DEFAULT, name), "/admin/"));
  ErrorText = connection.Reason();
  return ErrorText.empty();
}

std::vector<TDevice> TCupsQueues::GetDevices() {
  ErrorText.clear();
  std::vector<TDevice> devices;
  // The backends take their time, and the scheduler a little more.
  const TAdminConnection connection(std::chrono::seconds(DeviceTimeout + 5));
  if (connection.Http == nullptr) {
    ErrorText = connection.Reason();
    return devices;
  }
  // CUPS-Get-Devices, as lpinfo -v sends it: one group of attributes a device.
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEVICES);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "timeout", DeviceTimeout);
  ipp_t* response = cupsDoRequest(connection.Http, request, "/");
  TDevice device;
  const auto add = [&devices, &device] {
    if (!device.Uri.empty()) devices.push_back(device);
    device = {};
  };
  for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute != nullptr;
       attribute = ippNextAttribute(response)) {
    const char* name = ippGetName(attribute);
    const char* value = ippGetString(attribute, 0, nullptr);
    if (name == nullptr) {
      add();
    } else if (std::strcmp(name, "device-uri") == 0 && value != nullptr) {
      device.Uri = value;
    } else if (std::strcmp(name, "device-info") == 0 && value != nullptr) {
      device.Info = value;
    }
  }
  add();
  ippDelete(response);
  ErrorText = connection.Reason();
  if (!ErrorText.empty()) devices.clear();
  return devices;
}
