#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"

// Runs a program and waits for it; returns its exit status (-1 when it could not run).
int RunProgram(const std::vector<std::string>& argv,
               const std::map<std::string, std::string>& env = {});

// What a program wrote and how it ended.
struct TProgramRun {
  int Status = -1;  // the exit status, -1 when it could not run or was killed
  std::string Out;
  std::string Err;
};

// Runs a program and waits for it, keeping its stdout and stderr; its stdin
// is the file named, if any.
TProgramRun RunCaptured(const std::vector<std::string>& argv,
                        const std::map<std::string, std::string>& env = {},
                        const std::string& stdinFile = {});

// Starts a program in the background; returns its pid, or -1.
int StartProgram(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& env, const std::string& cwd);

// Whether a program can be found on PATH or at an absolute path.
bool HaveProgram(const std::string& name);

// What a test needs is missing; call it from SetUp and return. CI (CI=true)
// installs everything the tests need: there it is a failure, elsewhere a skip.
inline void Missing(const std::string& what) {
  if (const char* ci = std::getenv("CI"); ci != nullptr && std::string(ci) == "true") {
    FAIL() << what << " is missing";
  }
  GTEST_SKIP() << what << " is not installed";
}

// What a private scheduler has beyond CUPS's own.
struct TPrivateCupsSetup {
  // Filters (absolute paths) that join CUPS's own in the scheduler's filter folder.
  std::vector<std::string> Filters;
  // The scheduler refuses to let anyone manage printers, as it refuses a user
  // outside the lpadmin group.
  bool AdminForbidden = false;
  // Files (absolute paths) that join the scheduler's configuration, such as
  // MIME types and conversions.
  std::vector<std::string> ConfigFiles{};
  // The scheduler listens on a TCP port of 127.0.0.1 too, for clients that
  // connect to a printer's URI (lpoptions -l).
  bool Tcp = false;
};

// A CUPS scheduler of the test's own: its configuration, spool and socket live
// in a private directory, and this process's CUPS clients are pointed at it.
// Nothing of the system's CUPS is touched. Its programs are CUPS's own, but of
// the backends only socket: the devices it lists are the same on any machine.
class TPrivateCups {
 public:
  TPrivateCups() : TPrivateCups(TPrivateCupsSetup{}) {}
  explicit TPrivateCups(const TPrivateCupsSetup& setup);
  ~TPrivateCups();
  TPrivateCups(const TPrivateCups&) = delete;
  TPrivateCups& operator=(const TPrivateCups&) = delete;

  // A raw queue (no driver) whose device is the given URI, e.g. socket://127.0.0.1:9100.
  void AddRawQueue(const std::string& name, const std::string& uri);
  void SetDefault(const std::string& name);
  void Delete(const std::string& name);
  // cupsreject, cupsdisable and cupsenable on a queue.
  void Reject(const std::string& name);
  void Disable(const std::string& name);
  void Enable(const std::string& name);
  // Runs lpoptions as the user would: its settings stay in the private home
  // (or, for root on newer CUPS, the private client configuration).
  void Lpoptions(const std::vector<std::string>& args);
  // Ends the scheduler, as a stopped print service.
  void Stop();
  // Freezes and thaws the scheduler: it accepts connections but answers nothing.
  void Freeze();
  void Thaw();
  bool Running() const { return Pid > 0; }
  // The environment a child process needs to use this scheduler.
  std::map<std::string, std::string> ClientEnv() const;
  // "name: title" of every job the scheduler kept.
  std::vector<std::string> JobTitles() const;
  struct TJob {
    int Id;
    int State;  // ipp_jstate_t
  };
  std::vector<TJob> Jobs() const;
  // The documents the scheduler spooled, by file name, with their bytes;
  // they are kept after a job ends, so a job printed in part would show here.
  std::map<std::string, std::string> SpooledDocuments() const;
  std::string Server() const { return Socket; }
  // "127.0.0.1:PORT" when the setup asked for TCP.
  std::string TcpServer() const { return TcpAddress; }
  // The scheduler's log of errors, for a test's failure message.
  std::string ErrorLog() const;

  static bool Available();
  // The private home directory and client configuration directory that the
  // clients of every scheduler here use.
  static std::string Home();
  static std::string ClientRoot();

 private:
  int Admin(std::vector<std::string> args);
  void Run(const std::vector<std::string>& argv);

  TTempDir Dir;
  std::string Socket;
  std::string TcpAddress;
  int Pid = -1;
};

// A network printer's AppSocket (JetDirect) port on 127.0.0.1: it keeps every
// connection's bytes.
class TSocketPrinter {
 public:
  TSocketPrinter();
  ~TSocketPrinter();
  TSocketPrinter(const TSocketPrinter&) = delete;
  TSocketPrinter& operator=(const TSocketPrinter&) = delete;

  int Port() const { return ListenPort; }
  std::string Uri() const { return "socket://127.0.0.1:" + std::to_string(ListenPort); }
  // Waits until `count` connections have been received in full, or the timeout.
  std::vector<std::string> WaitForJobs(std::size_t count, int timeoutSeconds = 30);

 private:
  void Serve();

  int ListenFd = -1;
  int ListenPort = 0;
  std::mutex Lock;
  std::condition_variable Changed;
  std::vector<std::string> Received;
  std::thread Server;
};

// Stands between CUPS clients and a scheduler, on a socket of its own: it
// passes the first requests on, then stops answering, as a print service that
// hangs part way. It counts the connections and requests it saw.
class TStallingProxy {
 public:
  // What a stalled service does with what it is sent: drops it, or, after
  // the "100 Continue" that the scheduler gives a request's head, reads the
  // rest slowly, never answering (on a TCP port with a small receive buffer,
  // so that writing a long request out takes seconds).
  enum TStall { Drops, ReadsSlowly };

  // Passes `answered` requests, each with its answer; nothing after them.
  TStallingProxy(const std::string& schedulerSocket, int answered, TStall stall = Drops);
  ~TStallingProxy();
  TStallingProxy(const TStallingProxy&) = delete;
  TStallingProxy& operator=(const TStallingProxy&) = delete;

  // What CUPS_SERVER names for the clients.
  std::string Server() const { return Socket; }
  int Connections() const { return ConnectionCount; }
  int Requests() const { return RequestCount; }

 private:
  void Serve();
  void Pass(int client);

  TTempDir Dir;
  std::string Socket;
  std::string Scheduler;
  int Answered;
  TStall Stall;
  int ListenFd = -1;
  std::atomic<bool> Stopping = false;
  std::atomic<int> ConnectionCount = 0;
  std::atomic<int> RequestCount = 0;
  std::mutex Lock;
  std::vector<std::thread> Pumps;
  std::thread Server_;
};
