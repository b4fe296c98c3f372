/*
 * Gives tests a private CUPS scheduler and things for it to talk to. Its settings, spool, logs and
 * socket lie in one temporary directory, and once it answers, the environment of this process is
 * changed so that CUPS calls go there; admin commands run as child processes with the same
 * variables. A TCP listener plays the printer and keeps the bytes of each job. A proxy between
 * client and scheduler passes a set number of requests and then stalls. Listener and proxy serve
 * from threads that their destructors join before closing the listening socket.
 */
#include "PrivateCups.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace {

// Where a started program's stdin, stdout and stderr are; empty: where ours are.
struct TOutputFiles {
  std::string Out;
  std::string Err;
  std::string In;
};

// Starts argv[0], searched for along PATH if it has no slash, and returns its pid, or -1 if it
// could not be started. The caller has to wait for the pid. The argument list must hold at least
// the program's name. The child gets this process's environment with env laid over it, so a HOME
// in both takes the value from env.
int Spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
          const std::string& cwd, const TOutputFiles& output) {
  std::map<std::string, std::string> merged;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const auto eq = entry.find('=');
    // Split at the first equals sign, so A=b=c gives the value b=c. Entries without one are
    // dropped.
    if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [k, v] : env) merged[k] = v;
  std::vector<std::string> envStrings;
  for (const auto& [k, v] : merged) envStrings.push_back(k + "=" + v);
  std::vector<char*> envp;
  // Pointers are taken only after the vector is complete: growing it later would move the strings
  // and leave the pointers dangling. The same holds for args below.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  // The child carries out file actions in the order they were added, so a relative output path is
  // taken from cwd.
  if (!cwd.empty()) ::posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  // An output file is created if need be and emptied if it exists.
  const int flags = O_WRONLY | O_CREAT | O_TRUNC;
  if (!output.Out.empty()) {
    ::posix_spawn_file_actions_addopen(&actions, 1, output.Out.c_str(), flags, 0600);
  }
  if (!output.Err.empty()) {
    ::posix_spawn_file_actions_addopen(&actions, 2, output.Err.c_str(), flags, 0600);
  }
  if (!output.In.empty()) {
    ::posix_spawn_file_actions_addopen(&actions, 0, output.In.c_str(), O_RDONLY, 0);
  }
  pid_t pid = -1;
  const int error = ::posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself and does not report through errno.
  return error == 0 ? pid : -1;
}

}  // namespace

// Returns at once with the child running on this process's standard streams. Whoever calls it has
// to reap the pid.
int StartProgram(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& env, const std::string& cwd) {
  return Spawn(argv, env, cwd, {});
}

// Output goes to files, not pipes, so a child that writes a lot never blocks on a full pipe while
// this process waits for it. The files are read after the child has ended.
TProgramRun RunCaptured(const std::vector<std::string>& argv,
                        const std::map<std::string, std::string>& env,
                        const std::string& stdinFile) {
  const TTempDir dir;
  TProgramRun run;
  const int pid = Spawn(argv, env, "", {dir / "out", dir / "err", stdinFile});
  if (pid < 0) return run;
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status and gives -1.
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Out = ReadFileBytes(dir / "out");
  run.Err = ReadFileBytes(dir / "err");
  return run;
}

namespace {

const char* const Cupsd = "/usr/sbin/cupsd";

// Tells whether a server is listening. The socket file alone proves nothing, so a connection is
// made and closed at once.
bool CanConnect(const std::string& socketPath) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The address was zeroed and one byte is left over, so the path stays terminated. It has to be
  // shorter than sun_path.
  std::strncpy(addr.sun_path, socketPath.c_str(), sizeof(addr.sun_path) - 1);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
  ::close(fd);
  return ok;
}

// A TCP port of 127.0.0.1 that no one listens on just now.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  // The port is still 0 here, which lets the kernel choose one; getsockname then reads the choice.
  // The socket is closed afterwards so that the scheduler can bind the port itself.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    throw std::runtime_error("no free port on 127.0.0.1");
  }
  ::close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace

// Waits for the program and returns its exit status, or -1 if it did not start or was ended by a
// signal.
int RunProgram(const std::vector<std::string>& argv,
               const std::map<std::string, std::string>& env) {
  const int pid = StartProgram(argv, env, "");
  if (pid < 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A name with a slash is tested as a path; others are looked for in each directory of PATH.
bool HaveProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const auto end = dirs.find(':', start);
    // For "/usr/bin:/bin" the first colon is at 8, which gives "/usr/bin" and a next start of 9.
    // No colon follows, so end is npos and substr takes the rest, "/bin".
    const std::string dir = dirs.substr(start, end - start);
    if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// Checks what the constructor and the queue commands rely on: the scheduler, lpadmin and the
// socket backend that is linked into the private tree.
bool TPrivateCups::Available() {
  return HaveProgram(Cupsd) && HaveProgram("lpadmin") &&
         ::access("/usr/lib/cups/backend/socket", X_OK) == 0;
}

std::string TPrivateCups::Home() {
  // The CUPS library reads HOME once per thread, so every scheduler of this
  // process shares one private home.
  static const TTempDir home;
  return home.Path.string();
}

std::string TPrivateCups::ClientRoot() {
  // Read once per thread, like HOME.
  static const std::string root = [] {
    const std::string dir = Home() + "/client";
    std::filesystem::create_directory(dir);
    return dir;
  }();
  return root;
}

// The tree, programs and settings must be complete before cupsd starts, and the environment is
// changed only after its socket answers. Throws if cupsd cannot be started or does not come up in
// time.
TPrivateCups::TPrivateCups(const TPrivateCupsSetup& setup) {
  const std::string d = Dir.Path.string();
  // Backends run as another user and must reach the spooled files.
  std::filesystem::permissions(Dir.Path, std::filesystem::perms(0755));
  // Parents stand before their children, because create_directory makes one level at a time.
  for (const char* sub :
       {"conf", "spool", "cache", "state", "tmp", "log", "bin", "bin/backend", "bin/filter"}) {
    std::filesystem::create_directory(Dir.Path / sub);
  }
  // Filters run as another user and keep their temporary files here.
  std::filesystem::permissions(Dir.Path / "tmp", std::filesystem::perms(01777));
  // CUPS's programs, the socket backend and the filters the test brings.
  const std::filesystem::path cups = "/usr/lib/cups";
  for (const auto& entry : std::filesystem::directory_iterator(cups)) {
    const std::string name = entry.path().filename().string();
    // These two become real directories of the private tree, so that the code below can choose
    // their contents one by one; the rest is linked whole.
    if (name != "backend" && name != "filter") {
      std::filesystem::create_directory_symlink(entry.path(), Dir.Path / "bin" / name);
    }
  }
  std::filesystem::create_symlink(cups / "backend/socket", Dir.Path / "bin/backend/socket");
  for (const auto& entry : std::filesystem::directory_iterator(cups / "filter")) {
    // A dotfont installed on this machine is not the build under test: its
    // filter joins only when a test brings the build's own.
    if (entry.path().filename() == "texttodotfont") continue;
    std::filesystem::create_symlink(entry.path(),
                                    Dir.Path / "bin/filter" / entry.path().filename());
  }
  // Copied, not linked: the service's user may not enter the folders of the
  // build (a checkout in a private home), and a service run by root runs only
  // what root owns.
  for (const std::string& filter : setup.Filters) {
    const std::filesystem::path copy =
        Dir.Path / "bin/filter" / std::filesystem::path(filter).filename();
    // copy_file fails if the target exists. Removing it first lets a test's filter replace a
    // linked one of the same name, and removes the link, not the file it points to.
    std::filesystem::remove(copy);
    std::filesystem::copy_file(filter, copy);
    std::filesystem::permissions(copy, std::filesystem::perms(0755));
  }
  for (const std::string& file : setup.ConfigFiles) {
    std::filesystem::copy_file(file, Dir.Path / "conf" / std::filesystem::path(file).filename());
  }
  Socket = d + "/cups.sock";
  // TcpAddress is filled only when TCP is asked for; the Unix socket is there in both cases.
  if (setup.Tcp) TcpAddress = "127.0.0.1:" + std::to_string(FreePort());
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // well before cupsd reads it. With AdminForbidden, the printer operations listed get a limit of
  // their own with a user requirement, ahead of the general limit for the rest.
  std::ofstream(d + "/conf/cupsd.conf")
      << "Listen " << Socket << "\n"
      << (setup.Tcp ? "Listen " + TcpAddress + "\n" : "") << "Browsing No\n"
      << "WebInterface No\n"
      << "LogLevel warn\n"
      << "PreserveJobHistory Yes\n"
      << "<Location />\n  Order allow,deny\n  Allow all\n"
      << "</Location>\n"
      << "<Policy default>\n"
      << (setup.AdminForbidden ? "  <Limit CUPS-Add-Modify-Printer "
                                 "CUPS-Delete-Printer CUPS-Set-Default "
                                 "CUPS-Get-Devices>\n"
                                 "    AuthType Default\n"
                                 "    Require user @dotfont-no-such-group\n"
                                 "    Order deny,allow\n"
                                 "  </Limit>\n"
                               : "")
      << "  <Limit All>\n"
      << "    Order deny,allow\n  </Limit>\n</Policy>\n";
  // Moves what the scheduler writes into the private tree. DataDir still points to the machine's
  // own data.
  std::ofstream(d + "/conf/cups-files.conf") << "ServerRoot " << d << "/conf\n"
                                             << "RequestRoot " << d << "/spool\n"
                                             << "CacheDir " << d << "/cache\n"
                                             << "StateDir " << d << "/state\n"
                                             << "TempDir " << d << "/tmp\n"
                                             << "ErrorLog " << d << "/log/error_log\n"
                                             << "AccessLog " << d << "/log/access_log\n"
                                             << "PageLog " << d << "/log/page_log\n"
                                             << "ServerBin " << d << "/bin\n"
                                             << "DataDir /usr/share/cups\n";
  // The -f option keeps cupsd in the foreground, so Pid is the scheduler itself and can be
  // signalled and waited for.
  Pid = StartProgram({Cupsd, "-f", "-c", d + "/conf/cupsd.conf", "-s", d + "/conf/cups-files.conf"},
                     {}, "");
  if (Pid < 0) throw std::runtime_error("cannot start cupsd");
  // Up to 200 tries 50 ms apart, so about ten seconds.
  for (int i = 0; i < 200 && !CanConnect(Socket); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!CanConnect(Socket)) throw std::runtime_error("cupsd did not come up; see " + d + "/log");

  // This process's CUPS calls go to the private scheduler from now on; a
  // private HOME keeps the user's own lpoptions out.
  for (const auto& [k, v] : ClientEnv()) ::setenv(k.c_str(), v.c_str(), 1);
  // Null drops a server name that CUPS has remembered, so the next call takes CUPS_SERVER again.
  // It therefore has to follow the setenv calls.
  cupsSetServer(nullptr);
}

TPrivateCups::~TPrivateCups() {
  // Thaw comes first: a stopped process does not act on SIGTERM until it continues, and Stop would
  // wait for it without end.
  Thaw();
  Stop();
  // The user's printer choices name this scheduler's printers.
  std::filesystem::remove(Home() + "/.cups/lpoptions");
  std::filesystem::remove(ClientRoot() + "/lpoptions");
}

void TPrivateCups::Stop() {
  if (Pid > 0) {
    ::kill(Pid, SIGTERM);
    ::waitpid(Pid, nullptr, 0);
  }
  // Makes a second Stop, and a later Freeze or Thaw, do nothing instead of signalling a pid that
  // may belong to another process by then.
  Pid = -1;
}

void TPrivateCups::Freeze() {
  // The stopped scheduler's socket stays open, so clients can still connect but get no answer,
  // unlike after Stop, when they are refused.
  if (Pid > 0) ::kill(Pid, SIGSTOP);
}

void TPrivateCups::Thaw() {
  // Does no harm to a scheduler that is already running.
  if (Pid > 0) ::kill(Pid, SIGCONT);
}

// Used for this process and for the commands it starts, so both reach the same scheduler and the
// same private options.
std::map<std::string, std::string> TPrivateCups::ClientEnv() const {
  // CUPS_SERVERBIN: where this scheduler runs its filters from, as CUPS's
  // own programs take it.
  return {{"CUPS_SERVER", Socket},
          {"HOME", Home()},
          {"CUPS_SERVERROOT", ClientRoot()},
          {"CUPS_SERVERBIN", (Dir.Path / "bin").string()}};
}

// Returns lpadmin's exit status instead of throwing, so a test can also expect a refusal.
int TPrivateCups::Admin(std::vector<std::string> args) {
  args.insert(args.begin(), "lpadmin");
  return RunProgram(args, ClientEnv());
}

void TPrivateCups::AddRawQueue(const std::string& name, const std::string& uri) {
  // After -p, -E enables the queue and lets it accept jobs; placed before -p it would ask for
  // encryption instead.
  if (Admin({"-p", name, "-E", "-v", uri}) != 0) throw std::runtime_error("lpadmin -p failed");
}

void TPrivateCups::SetDefault(const std::string& name) {
  if (Admin({"-d", name}) != 0) throw std::runtime_error("lpadmin -d failed");
}

// Any status but 0 throws, including the -1 of a program that did not start.
void TPrivateCups::Run(const std::vector<std::string>& argv) {
  if (RunProgram(argv, ClientEnv()) != 0) throw std::runtime_error(argv[0] + " failed");
}

void TPrivateCups::Delete(const std::string& name) { Run({"lpadmin", "-x", name}); }
// Rejecting turns new jobs away, while disabling below still accepts them and holds them in the
// queue.
void TPrivateCups::Reject(const std::string& name) { Run({"cupsreject", name}); }
void TPrivateCups::Disable(const std::string& name) { Run({"cupsdisable", name}); }
void TPrivateCups::Enable(const std::string& name) { Run({"cupsenable", name}); }

void TPrivateCups::Lpoptions(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"lpoptions"};
  argv.insert(argv.end(), args.begin(), args.end());
  Run(argv);
}

std::string TPrivateCups::ErrorLog() const { return ReadFileBytes(Dir / "log/error_log"); }

std::vector<TPrivateCups::TJob> TPrivateCups::Jobs() const {
  cups_job_t* jobs = nullptr;
  // Null asks for the jobs of every queue and 0 for those of every user; finished jobs are
  // included, which PreserveJobHistory keeps. On failure the count is -1, so the loop does not run
  // and the result is empty.
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  std::vector<TJob> result;
  for (int i = 0; i < count; ++i) result.push_back({jobs[i].id, jobs[i].state});
  cupsFreeJobs(count, jobs);
  return result;
}

std::map<std::string, std::string> TPrivateCups::SpooledDocuments() const {
  std::map<std::string, std::string> documents;
  for (const auto& entry : std::filesystem::directory_iterator(Dir.Path / "spool")) {
    const std::string name = entry.path().filename().string();
    // CUPS names the data files in its spool with a leading d and the control files with a c. The
    // key is the file name.
    if (name.starts_with("d")) documents[name] = ReadFileBytes(entry.path().string());
  }
  return documents;
}

std::vector<std::string> TPrivateCups::JobTitles() const {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  std::vector<std::string> titles;
  for (int i = 0; i < count; ++i)
    titles.push_back(std::string(jobs[i].dest) + ": " + jobs[i].title);
  cupsFreeJobs(count, jobs);
  return titles;
}

TSocketPrinter::TSocketPrinter() {
  ListenFd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free one, which getsockname reads back below.
  addr.sin_port = 0;
  socklen_t len = sizeof(addr);
  if (::bind(ListenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
      ::listen(ListenFd, 4) != 0 ||
      ::getsockname(ListenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  ListenPort = ntohs(addr.sin_port);
  // Started last, because the thread uses the listening socket from its first step.
  Server = std::thread([this] { Serve(); });
}

TSocketPrinter::~TSocketPrinter() {
  ::shutdown(ListenFd, SHUT_RDWR);
  // The shutdown above wakes the thread's poll, which then returns. The socket is closed only
  // after the join, so its number cannot be reused while the thread still polls it.
  Server.join();
  ::close(ListenFd);
}

// Takes one connection at a time and treats its bytes, up to the client's close, as one job. A
// second connection waits in the backlog until the first has ended.
void TSocketPrinter::Serve() {
  for (;;) {
    pollfd p{ListenFd, POLLIN, 0};
    const int ready = ::poll(&p, 1, 100);
    if (ready < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return;
    if (ready == 0) continue;
    const int fd = ::accept(ListenFd, nullptr, nullptr);
    if (fd < 0) return;
    std::string bytes;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof(buffer))) > 0) bytes.append(buffer, n);
    ::close(fd);
    // The lock covers only the handover, so a waiting test is not held up while a job is still
    // arriving.
    std::lock_guard<std::mutex> guard(Lock);
    Received.push_back(std::move(bytes));
    Changed.notify_all();
  }
}

// Returns as soon as count jobs are in, or what has arrived when the time is up, so the caller has
// to check the size. Jobs received before the call count too.
std::vector<std::string> TSocketPrinter::WaitForJobs(std::size_t count, int timeoutSeconds) {
  std::unique_lock<std::mutex> guard(Lock);
  Changed.wait_for(guard, std::chrono::seconds(timeoutSeconds),
                   [&] { return Received.size() >= count; });
  return Received;
}

namespace {

// Returns a connected socket that the caller must close, or -1.
int ConnectUnix(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Follows a client's bytes request by request: HTTP heads, then bodies of a
// stated length or in chunks.
class TRequestCounter {
 public:
  // Whether the byte begins a request.
  bool Starts(char c) {
    // Read before Take moves the state, so only the first byte of a request gives true. On a
    // connection that carries several requests, each one is counted.
    const bool starts = State == Between;
    if (starts) State = Head;
    Take(c);
    return starts;
  }

 private:
  // Between means that the next byte opens a new request. A chunked body goes round ChunkSize,
  // ChunkData and ChunkEnd until a chunk of size 0 leads to Trailer.
  enum { Between, Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer } State = Between;

  void Take(char c) {
    switch (State) {
      case Between:
      case Head:
        Line += c;
        // The head ends at its blank line, wherever the reads happened to split it.
        if (!Line.ends_with("\r\n\r\n")) return;
        EndOfHead();
        return;
      case Body:
        // Left is above 0 whenever this state is entered, so the decrement cannot wrap. Body bytes
        // are counted but not kept.
        if (--Left == 0) State = Between;
        return;
      case ChunkSize:
        Line += c;
        if (!Line.ends_with("\r\n")) return;
        // Chunk sizes are hexadecimal: "1A" gives 26, and stoul stops at the line end. Size 0
        // marks the last chunk.
        Left = std::stoul(Line, nullptr, 16);
        Line.clear();
        State = Left == 0 ? Trailer : ChunkData;
        return;
      case ChunkData:
        if (--Left == 0) State = ChunkEnd;
        return;
      case ChunkEnd:
        Line += c;
        // Skips the line end, two bytes, that follows a chunk's data.
        if (Line.size() < 2) return;
        Line.clear();
        State = ChunkSize;
        return;
      case Trailer:
        Line += c;
        // Without trailer fields a bare line end closes the request; with them it takes a blank
        // line after the last field.
        if (Line == "\r\n" || Line.ends_with("\r\n\r\n")) {
          Line.clear();
          State = Between;
        }
        return;
    }
  }

  void EndOfHead() {
    std::string head;
    // Header names may come in any case, so the head is lowered before the search. tolower needs a
    // value in the range of unsigned char.
    for (char c : Line) head += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Line.clear();
    if (head.find("transfer-encoding: chunked") != std::string::npos) {
      State = ChunkSize;
      return;
    }
    const auto length = head.find("content-length:");
    // The name with its colon has 15 characters and stoul skips the blank, so "content-length: 42"
    // gives 42. A request without the header has no body.
    Left = length == std::string::npos ? 0 : std::stoul(head.substr(length + 15));
    State = Left == 0 ? Between : Body;
  }

  // Collects a head, a chunk size line, the end of a chunk or a trailer in turn, and is cleared
  // before the next begins.
  std::string Line;
  std::size_t Left = 0;
};

}  // namespace

// Socket is the address that clients use. The slow kind listens on TCP, where window and segment
// size can be kept small; the other listens on a Unix socket in its own directory.
TStallingProxy::TStallingProxy(const std::string& schedulerSocket, int answered, TStall stall)
    : Socket(Dir / "proxy.sock"), Scheduler(schedulerSocket), Answered(answered), Stall(stall) {
  if (stall == ReadsSlowly) {
    ListenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Taken over by every connection accepted: a slow network's small
    // segments keep the client's send buffer small too.
    const int small = 1024;
    ::setsockopt(ListenFd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    // Set before listen, like the buffer size, because both sides agree on the segment size while
    // a connection is being opened.
    const int segment = 536;
    ::setsockopt(ListenFd, IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (::bind(ListenFd, reinterpret_cast<sockaddr*>(&addr), size) != 0 ||
        ::listen(ListenFd, 8) != 0 ||
        ::getsockname(ListenFd, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
      throw std::runtime_error("cannot listen on loopback");
    }
    // Replaces the path from the initializer list with the port that the kernel chose.
    Socket = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
  } else {
    ListenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, Socket.c_str(), sizeof(addr.sun_path) - 1);
    if (::bind(ListenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(ListenFd, 8) != 0) {
      throw std::runtime_error("cannot listen on " + Socket);
    }
  }
  Server_ = std::thread([this] { Serve(); });
}

TStallingProxy::~TStallingProxy() {
  // Set first, so the pumps leave their loops at the next turn, at most about 100 ms after an idle
  // poll. The server thread is joined before the pumps, so no new pump can be added while they are
  // joined.
  Stopping = true;
  ::shutdown(ListenFd, SHUT_RDWR);
  Server_.join();
  ::close(ListenFd);
  const std::lock_guard guard(Lock);
  for (std::thread& pump : Pumps) pump.join();
}

void TStallingProxy::Serve() {
  for (;;) {
    pollfd p{ListenFd, POLLIN, 0};
    const int ready = ::poll(&p, 1, 100);
    if (Stopping || ready < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return;
    if (ready == 0) continue;
    const int client = ::accept4(ListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    ++ConnectionCount;
    const std::lock_guard guard(Lock);
    // Each connection gets its own thread, so one that stalls does not hold up the others.
    Pumps.emplace_back([this, client] { Pass(client); });
  }
}

// Copies bytes both ways until a side closes or the proxy stops. If the scheduler cannot be
// reached, the loop is skipped and the client is simply closed.
void TStallingProxy::Pass(int client) {
  const int scheduler = ConnectUnix(Scheduler);
  TRequestCounter requests;
  bool stalled = false;
  char buffer[4096];
  while (!Stopping && scheduler >= 0) {
    if (stalled && Stall == ReadsSlowly) {
      // 20 KB a second, never so slowly that the client hears nothing for long.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      // 1000 bytes every 50 ms. With nothing to read, recv gives -1 and the loop goes on; 0 means
      // that the client has closed.
      if (::recv(client, buffer, 1000, MSG_DONTWAIT) == 0) break;
      continue;
    }
    pollfd fds[2] = {{client, POLLIN, 0}, {scheduler, POLLIN, 0}};
    // Once stalled, only the client is polled, so replies of the scheduler that nobody reads do
    // not wake the loop again and again.
    if (::poll(fds, stalled ? 1 : 2, 100) <= 0) continue;
    if (fds[0].revents != 0) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      // What a stalled service is sent goes nowhere.
      std::size_t passed = 0;
      // Stops at the byte that begins the first request over the limit. If a read holds the end of
      // the last answered request and the start of the next, only the part before that start is
      // passed on.
      for (; passed < static_cast<std::size_t>(n) && !stalled; ++passed) {
        if (!requests.Starts(buffer[passed])) continue;
        // RequestCount belongs to the proxy, not the connection, so Answered limits the requests
        // of all connections together.
        if (RequestCount >= Answered) {
          stalled = true;
          // The interim reply lets a client that waits for it start sending its body, which is
          // then read slowly.
          if (Stall == ReadsSlowly)
            ::send(client, "HTTP/1.1 100 Continue\r\n\r\n", 25, MSG_NOSIGNAL);
          break;
        }
        ++RequestCount;
      }
      // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE would
      // end the whole test program.
      if (passed > 0) ::send(scheduler, buffer, passed, MSG_NOSIGNAL);
    }
    if (!stalled && fds[1].revents != 0) {
      const ssize_t n = ::recv(scheduler, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      ::send(client, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL);
    }
  }
  if (scheduler >= 0) ::close(scheduler);
  ::close(client);
}
