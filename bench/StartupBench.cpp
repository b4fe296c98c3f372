// Compares a program's start-up with a floor program's: both are started in
// turn, each run in an X server of its own, and timed from exec to the first
// window the X server maps. Peak memory is the process's VmHWM, and the CPU
// time it used (on a busy machine that varies less than the time on the
// clock), a moment after that window appeared, when it has settled.
//
//   startup_bench RUNS FLOOR PROGRAM
//
// Prints the medians of each program and the medians of the per-pair ratios
// PROGRAM / FLOOR.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Time for the first frame to be painted before the peak memory is read.
constexpr auto Settle = 500ms;
constexpr auto Patience = 20s;

struct TRun {
  double Ms = 0;
  double CpuMs = 0;
  double MiB = 0;
};

void CloseOnExec(int fd) { ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC); }

// Starts a program with DISPLAY set; returns its pid.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& display) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!display.empty()) {
      ::setenv("DISPLAY", display.c_str(), 1);
      ::setenv("QT_QPA_PLATFORM", "xcb", 1);
      // Its warnings would cost terminal time and clutter the table.
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  if (pid < 0) throw std::runtime_error("fork failed");
  return pid;
}

void Stop(pid_t pid) {
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

// An Xvfb of its own for one run.
class TXServer {
 public:
  TXServer() {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    CloseOnExec(fds[0]);
    Pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                 "-nolisten", "tcp"},
                "");
    ::close(fds[1]);
    std::string number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) {
      Stop(Pid);
      throw std::runtime_error("Xvfb did not start");
    }
    Display = ":" + number;
  }
  ~TXServer() { Stop(Pid); }
  TXServer(const TXServer&) = delete;
  TXServer& operator=(const TXServer&) = delete;

  std::string Display;

 private:
  pid_t Pid = -1;
};

double PeakMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // kB
  }
  throw std::runtime_error("no VmHWM for " + std::to_string(pid));
}

// CPU time of all the process's threads so far, from the scheduler's nanoseconds.
double CpuMs(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  double ns = 0;
  for (const auto& task : std::filesystem::directory_iterator(tasks)) {
    std::ifstream stat(task.path() / "schedstat");
    double onCpu = 0;
    if (stat >> onCpu) ns += onCpu;
  }
  return ns / 1e6;
}

TRun RunOnce(const std::string& program) {
  TXServer x;
  xcb_connection_t* c = xcb_connect(x.Display.c_str(), nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    throw std::runtime_error("cannot connect to " + x.Display);
  }
  CloseOnExec(xcb_get_file_descriptor(c));
  // Without a window manager a top-level window is mapped straight on the root.
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  std::free(xcb_request_check(
      c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask)));

  const TClock::time_point start = TClock::now();
  const pid_t pid = Spawn({program}, x.Display);
  TClock::time_point mapped{};
  while (mapped == TClock::time_point{}) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY && mapped == TClock::time_point{}) {
        mapped = TClock::now();
      }
      std::free(event);
    }
    if (mapped != TClock::time_point{}) break;
    if (xcb_connection_has_error(c) || TClock::now() - start > Patience ||
        ::waitpid(pid, nullptr, WNOHANG) == pid) {
      Stop(pid);
      xcb_disconnect(c);
      throw std::runtime_error(program + " showed no window");
    }
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    ::poll(&fd, 1, 100);
  }
  TRun run;
  std::this_thread::sleep_for(Settle);
  run.CpuMs = CpuMs(pid);
  run.Ms = std::chrono::duration<double, std::milli>(mapped - start).count();
  run.MiB = PeakMiB(pid);
  Stop(pid);
  xcb_disconnect(c);
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || std::atoi(argv[1]) < 1) {
    std::fprintf(stderr, "usage: %s RUNS FLOOR PROGRAM\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const std::string floor = argv[2];
  const std::string program = argv[3];
  try {
    // Caches (fonts, the dynamic linker's) are warm for every measured run.
    RunOnce(floor);
    RunOnce(program);
    std::vector<double> floorMs, floorCpu, floorMiB, programMs, programCpu, programMiB, msRatios,
        cpuRatios, mibRatios;
    for (int i = 0; i < runs; ++i) {
      // Which one goes first changes from pair to pair.
      TRun a, b;
      if (i % 2 == 0) {
        a = RunOnce(floor);
        b = RunOnce(program);
      } else {
        b = RunOnce(program);
        a = RunOnce(floor);
      }
      std::printf("pair %2d: %7.1f ms %7.1f ms %6.1f MiB | %7.1f ms %7.1f ms %6.1f MiB\n", i + 1,
                  a.Ms, a.CpuMs, a.MiB, b.Ms, b.CpuMs, b.MiB);
      floorMs.push_back(a.Ms);
      floorCpu.push_back(a.CpuMs);
      programCpu.push_back(b.CpuMs);
      cpuRatios.push_back(b.CpuMs / a.CpuMs);
      floorMiB.push_back(a.MiB);
      programMs.push_back(b.Ms);
      programMiB.push_back(b.MiB);
      msRatios.push_back(b.Ms / a.Ms);
      mibRatios.push_back(b.MiB / a.MiB);
    }
    std::printf(
        "%d pairs, exec to first mapped window; peak RSS (VmHWM) and CPU once settled; medians\n",
        runs);
    std::printf("%-24s %10s %10s %10s\n", "", "start-up", "memory", "CPU");
    std::printf("%-24s %7.1f ms %6.1f MiB %7.1f ms\n", floor.substr(floor.rfind('/') + 1).c_str(),
                Median(floorMs), Median(floorMiB), Median(floorCpu));
    std::printf("%-24s %7.1f ms %6.1f MiB %7.1f ms\n",
                program.substr(program.rfind('/') + 1).c_str(), Median(programMs),
                Median(programMiB), Median(programCpu));
    std::printf("%-24s %10.3f %10.3f %10.3f\n", "ratio (median of pairs)", Median(msRatios),
                Median(mibRatios), Median(cpuRatios));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
