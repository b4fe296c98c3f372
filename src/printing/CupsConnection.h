#pragma once

#include <cups/cups.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

// A connection to the scheduler the CUPS clients use. The library's shared
// connection waits for ever on a scheduler that accepts but does not answer,
// and a timeout on silence never comes while a server trickles bytes; on this
// one every call gives up at its deadline: a watchdog cuts the socket then.
// The password callback is set for the thread that makes it, which is the one
// to use it.
class TCupsConnection {
 public:
  // How long one call may take, however the scheduler answers, and all the
  // calls on the connection together: a job's, or a reading of the printer
  // list, by default. After a call that timed out none follows on it.
  static constexpr std::chrono::milliseconds CallPatience{2000};
  static constexpr std::chrono::milliseconds ConnectionBudget{4000};

  explicit TCupsConnection(std::chrono::milliseconds patience = CallPatience,
                           std::chrono::milliseconds budget = ConnectionBudget);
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
  // its writing was what took too long. `file` goes after the request, as
  // cupsDoIORequest sends a file. The request is freed.
  ipp_t* Request(ipp_t* request, const std::string& resource, std::string_view file = {});

  http_t* const Http;
  // Once set, the scheduler is not asked again on this connection.
  std::atomic<bool> TimedOut = false;

 private:
  using TClock = std::chrono::steady_clock;

  static int OnSilence(http_t*, void* data);
  void Watch();
  // Notes whom the connection's socket talks to, on the thread that calls the library.
  void NoteSocket();

  const std::chrono::milliseconds Patience;
  const std::chrono::milliseconds Budget;
  std::mutex Mutex;
  std::condition_variable Wake;
  const TClock::time_point Opened = TClock::now();
  TClock::time_point Deadline;
  bool Closing = false;
  // Whom the connection's socket talks to, so that the watchdog cuts no
  // other file that has since been given its number.
  struct TPeer {
    sockaddr_storage Address{};
    socklen_t Length = sizeof(sockaddr_storage);
  };
  bool IsSchedulerSocket(int fd) const;
  TPeer Peer{{}, 0};
  std::thread Watchdog;
};
