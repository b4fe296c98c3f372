#include "CupsConnection.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "CupsRequest.h"
#include "Translate.h"

namespace {

// The scheduler asks for a password: nobody is there to type it (the program
// may run from a udev rule), and the library's own prompt would wait on the terminal.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

}  // namespace

TCupsConnection::TCupsConnection(std::chrono::milliseconds patience,
                                 std::chrono::milliseconds budget)
    : Http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                        static_cast<int>(patience.count()), nullptr)),
      Patience(patience),
      Budget(std::max(budget, patience)),
      Deadline(Opened + patience) {
  // The library keeps its callback per thread: set on the thread that uses this connection.
  cupsSetPasswordCB2(NoPassword, nullptr);
  if (Http == nullptr) return;
  // Silence ends a call at once after the deadline.
  httpSetTimeout(Http, 0.25, OnSilence, this);
  NoteSocket();
  try {
    Watchdog = std::thread([this] { Watch(); });
  } catch (...) {
    // No destructor runs for a connection that was never made.
    httpClose(Http);
    throw;
  }
}

void TCupsConnection::NoteSocket() {
  const int fd = httpGetFd(Http);
  TPeer peer;
  if (fd < 0 || ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer.Address), &peer.Length) != 0) {
    return;
  }
  const std::lock_guard lock(Mutex);
  Peer = peer;
}

bool TCupsConnection::IsSchedulerSocket(int fd) const {
  TPeer peer;
  return fd >= 0 && Peer.Length != 0 &&
         ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer.Address), &peer.Length) == 0 &&
         peer.Length == Peer.Length && std::memcmp(&peer.Address, &Peer.Address, peer.Length) == 0;
}

TCupsConnection::~TCupsConnection() {
  {
    const std::lock_guard lock(Mutex);
    Closing = true;
  }
  Wake.notify_one();
  if (Watchdog.joinable()) Watchdog.join();
  httpClose(Http);
}

void TCupsConnection::Begin() {
  NoteSocket();
  {
    const std::lock_guard lock(Mutex);
    Deadline = std::min(TClock::now() + Patience, Opened + Budget);
  }
  Wake.notify_one();
}

bool TCupsConnection::ListFailed(int count) const {
  if (TimedOut) return true;
  // No destinations is an answer; anything else that left the list empty is a failure.
  const bool httpFailed = httpGetStatus(Http) >= HTTP_STATUS_MULTIPLE_CHOICES;
  return count == 0 && (httpFailed || (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND &&
                                       !IsSuccessfulIppStatus(cupsLastError())));
}

std::string TCupsConnection::Reason() const {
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
          Translate("CupsSpooler", "служба печати (%1) закрыла соединение, не ответив"), {server});
    }
    // A failure is never told as an empty reason: callers take that for success.
    const char* text = cupsLastErrorString();
    return text != nullptr && *text != '\0' ? text : ippErrorString(status);
  }
  if (error != 0) return std::strerror(error);
  return {};
}

ipp_t* TCupsConnection::Request(ipp_t* request, const std::string& resource,
                                std::string_view file) {
  ipp_t* response = nullptr;
  while (response == nullptr && !TimedOut) {
    NoteSocket();
    http_status_t status =
        cupsSendRequest(Http, request, resource.c_str(), ippLength(request) + file.size());
    if (status == HTTP_STATUS_CONTINUE && ippGetState(request) == IPP_STATE_DATA && !file.empty()) {
      status = cupsWriteRequestData(Http, file.data(), file.size());
    }
    if (status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_OK) {
      response = cupsGetResponse(Http, resource.c_str());
      status = httpGetStatus(Http);
    }
    // Asked again only when the library has answered a request to authenticate.
    if (status != HTTP_STATUS_UNAUTHORIZED && status != HTTP_STATUS_UPGRADE_REQUIRED) break;
    if (httpGetState(Http) != HTTP_STATE_WAITING) httpFlush(Http);
  }
  ippDelete(request);
  return response;
}

int TCupsConnection::OnSilence(http_t*, void* data) {
  auto* self = static_cast<TCupsConnection*>(data);
  const std::lock_guard lock(self->Mutex);
  if (TClock::now() >= self->Deadline) self->TimedOut = true;
  return self->TimedOut ? 0 : 1;
}

// Cuts the socket when a call outlives its deadline; the library may connect
// again within the call, so the cut is repeated until the call gives up.
void TCupsConnection::Watch() {
  std::unique_lock lock(Mutex);
  while (!Closing) {
    if (TClock::now() < Deadline) {
      Wake.wait_until(lock, Deadline);
      continue;
    }
    TimedOut = true;
    // The library may have closed the socket and the system given its
    // number to another file meanwhile, the display's connection say: only a
    // socket to the scheduler is cut.
    if (const int fd = httpGetFd(Http); IsSchedulerSocket(fd)) ::shutdown(fd, SHUT_RDWR);
    Wake.wait_for(lock, std::chrono::milliseconds(100));
  }
}
