#pragma once

#include <cups/cups.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// A connection to the scheduler the CUPS clients use. The library's shared
// connection waits for ever on a scheduler that accepts but does not answer,
// and a timeout on silence never comes while a server trickles bytes; on this
// one every call gives up at its deadline: a watchdog cuts the socket then.
// The password callback is set for the thread that makes it, which is the one
// to use it.
class TCupsConnection {
 public:
  TCupsConnection();
  ~TCupsConnection();
  TCupsConnection(const TCupsConnection&) = delete;
  TCupsConnection& operator=(const TCupsConnection&) = delete;

  // Gives the next call its time, within what is left of the connection's.
  void Begin();

  // Whether the destinations could not be read: count of them came back.
  bool ListFailed(int count) const;

  // Why the last call on the connection failed.
  std::string Reason() const;

  // cupsDoRequest, save that a request the watchdog cut is not sent again:
  // the library would connect again and send it once more, without end, when
  // its writing was what took too long. The request is freed.
  ipp_t* Request(ipp_t* request, const std::string& resource);

  http_t* const Http;
  // Once set, the scheduler is not asked again on this connection.
  std::atomic<bool> TimedOut = false;

 private:
  using TClock = std::chrono::steady_clock;

  static int OnSilence(http_t*, void* data);
  void Watch();

  std::mutex Mutex;
  std::condition_variable Wake;
  const TClock::time_point Opened = TClock::now();
  TClock::time_point Deadline;
  bool Closing = false;
  std::thread Watchdog;
};
