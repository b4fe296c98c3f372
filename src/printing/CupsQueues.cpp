/*
 * Manages the scheduler's print queues over IPP: adds or changes one, looks one up, makes one the
 * default and lists devices. Each of these calls opens its own TCupsConnection, starts its
 * deadline with Begin, sends one request and turns the outcome into text through AdminReason.
 * Empty text stands for success, so the results hang on LastErrorText. The filter folder alone is
 * worked out without asking the scheduler.
 */
#include "CupsQueues.h"

#include <cups/cups.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "CupsConnection.h"
#include "CupsRequest.h"
#include "Translate.h"

namespace {

// How long the backends may look for devices, in seconds, as lpinfo's --timeout.
constexpr int DeviceTimeout = 10;
// An administrative call may take longer than a job's: the scheduler writes
// the PPD and its own files first.
constexpr std::chrono::milliseconds AdminPatience(10000);
// The backends take their time, and the scheduler a little more.
constexpr std::chrono::milliseconds DevicesPatience((DeviceTimeout + 5) * 1000);

// Why the call on the connection failed, with who may manage printers when
// that is the reason.
std::string AdminReason(const TCupsConnection& connection) {
  // The library keeps this status per thread, so it must be read before another CUPS call replaces
  // it. Without a connection, or after a timeout, it may not describe this call, hence the two
  // tests before it is used.
  const ipp_status_t status = cupsLastError();
  if (connection.Http != nullptr && !connection.TimedOut &&
      (status == IPP_STATUS_ERROR_FORBIDDEN || status == IPP_STATUS_ERROR_NOT_AUTHENTICATED ||
       status == IPP_STATUS_ERROR_NOT_AUTHORIZED)) {
    return FormatText(
        Translate("CupsQueues",
                  "служба печати не разрешает пользователю %1 управлять принтерами. Это могут "
                  "члены группы lpadmin: добавьте пользователя в неё (sudo adduser %1 "
                  "lpadmin) и войдите в систему заново"),
        {cupsUser()});
  }
  // Empty after a successful call, which the callers below take as their sign of success.
  return connection.Reason();
}

// Whether the scheduler runs here: on a local socket, or on this machine's loopback.
bool IsLocalServer(std::string_view server) {
  if (server.starts_with('/')) return true;
  if (server.starts_with("[::1]")) return true;
  // Cuts off the port: "localhost:631" gives "localhost". A bare "::1" would be cut to nothing at
  // its first colon, so it is compared whole.
  const std::string_view host = server.substr(0, server.find(':'));
  return host == "localhost" || host == "127.0.0.1" || server == "::1";
}

}  // namespace

std::string TCupsQueues::FilterFolder() {
  // A folder on this machine means nothing to a scheduler on another one, so the answer is then
  // empty.
  if (!IsLocalServer(cupsServer())) return {};
  const char* serverBin = std::getenv("CUPS_SERVERBIN");
  return std::string(serverBin != nullptr && *serverBin == '/' ? serverBin
                                                               : DOTFONT_CUPS_SERVERBIN) +
         "/filter";
}

bool TCupsQueues::AddModifyPrinter(const std::string& name, const TQueueSetup& setup) {
  TCupsConnection connection(AdminPatience, AdminPatience);
  if (connection.Http == nullptr) {
    Errors.Set(connection.Reason());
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
  connection.Begin();
  // Request frees the request and the reply holds nothing needed here; the outcome is taken from
  // the library's last status.
  ippDelete(connection.Request(request, "/admin/", setup.Ppd));
  Errors.Set(AdminReason(connection));
  return LastErrorText().empty();
}

std::optional<TQueueInfo> TCupsQueues::FindQueue(const std::string& name) {
  TCupsConnection connection(AdminPatience, AdminPatience);
  if (connection.Http == nullptr) {
    Errors.Set(connection.Reason());
    return std::nullopt;
  }
  ipp_t* request = PrinterRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, name);
  static const char* const Wanted[] = {"printer-name", "printer-make-and-model"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(Wanted)), nullptr, Wanted);
  connection.Begin();
  ipp_t* response = connection.Request(request, "/");
  std::optional<TQueueInfo> queue;
  // An unknown queue is an answer, not a failure: the result is empty and so is the error text,
  // which is how a caller tells it from a call that failed.
  if (!connection.TimedOut && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
    Errors.Set({});
    ippDelete(response);
    return queue;
  }
  Errors.Set(AdminReason(connection));
  if (LastErrorText().empty()) {
    // A missing attribute gives a null pointer, which std::string must not be built from. The text
    // is copied because the response owns it and is deleted below.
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
  TCupsConnection connection(AdminPatience, AdminPatience);
  if (connection.Http == nullptr) {
    Errors.Set(connection.Reason());
    return false;
  }
  connection.Begin();
  ippDelete(connection.Request(PrinterRequest(IPP_OP_CUPS_SET_DEFAULT, name), "/admin/"));
  Errors.Set(AdminReason(connection));
  return LastErrorText().empty();
}

std::vector<TDevice> TCupsQueues::GetDevices() {
  std::vector<TDevice> devices;
  TCupsConnection connection(DevicesPatience, DevicesPatience);
  if (connection.Http == nullptr) {
    Errors.Set(connection.Reason());
    return devices;
  }
  // CUPS-Get-Devices, as lpinfo -v sends it: one group of attributes a device.
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEVICES);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "timeout", DeviceTimeout);
  connection.Begin();
  ipp_t* response = connection.Request(request, "/");
  TDevice device;
  // Stores the device gathered so far and starts afresh, so that one without a device-info does
  // not inherit the last one's. A group without a URI, such as the reply's leading operation
  // attributes, is dropped.
  const auto add = [&devices, &device] {
    if (!device.Uri.empty()) devices.push_back(device);
    device = {};
  };
  for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute != nullptr;
       attribute = ippNextAttribute(response)) {
    const char* name = ippGetName(attribute);
    const char* value = ippGetString(attribute, 0, nullptr);
    // A nameless attribute separates two groups. With A and B in the reply, the separator after A
    // stores A.
    if (name == nullptr) {
      add();
    } else if (std::strcmp(name, "device-uri") == 0 && value != nullptr) {
      device.Uri = value;
    } else if (std::strcmp(name, "device-info") == 0 && value != nullptr) {
      device.Info = value;
    }
  }
  // No separator follows the last group, so B is stored here.
  add();
  ippDelete(response);
  Errors.Set(AdminReason(connection));
  // A failed call gives no devices rather than part of the list.
  if (!LastErrorText().empty()) devices.clear();
  return devices;
}
