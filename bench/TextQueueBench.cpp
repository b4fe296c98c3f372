// The time a one-page text takes from `lp` to the printer, on a socket queue
// that `dotfont --add-printer` made on a private print service, as the tests
// start it: from lp's start until the printer's port has the whole job.
//
//   textqueue_bench RUNS DOTFONT FILTER MIME_TYPES MIME_CONVS FONT
//
// Prints the median and the slowest.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "PrivateCups.h"

int main(int argc, char** argv) {
  if (argc != 7 || std::atoi(argv[1]) < 1) {
    std::fprintf(stderr, "usage: %s RUNS DOTFONT FILTER MIME_TYPES MIME_CONVS FONT\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  try {
    TPrivateCupsSetup setup{{argv[3]}};
    setup.ConfigFiles = {argv[4], argv[5]};
    TPrivateCups cups(setup);
    TSocketPrinter printer;
    const auto env = cups.ClientEnv();
    // One page of Russian text.
    const TTempDir dir;
    std::string page;
    for (int i = 0; i < 60; ++i) {
      page += "Съешь же ещё этих мягких французских булок, да выпей чаю.\n";
    }
    WriteFileBytes(dir / "page.txt", page);
    std::size_t printed = 0;
    // The times of `count` jobs on the queue, after one that warms the caches.
    const auto time = [&](const std::string& queue, const std::string& device, int count) {
      const TProgramRun made = RunCaptured(
          {argv[2], "--add-printer", queue, "--device", device, "--font", argv[6]}, env);
      if (made.Status != 0) throw std::runtime_error("dotfont --add-printer failed: " + made.Err);
      std::vector<double> ms;
      for (int i = 0; i <= count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (RunCaptured({"lp", "-d", queue, dir / "page.txt"}, env).Status != 0) {
          throw std::runtime_error("lp failed");
        }
        if (printer.WaitForJobs(++printed, 60).size() != printed) {
          throw std::runtime_error("the printer got no job:\n" + cups.ErrorLog());
        }
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        if (i > 0) ms.push_back(took.count());
      }
      std::sort(ms.begin(), ms.end());
      return ms;
    };
    const std::vector<double> ms = time("lx300-text", printer.Uri(), runs);
    std::printf("A one-page text from lp to the printer, %d runs on a queue of --add-printer:\n",
                runs);
    std::printf("  median %.0f ms, slowest %.0f ms (goal: below 500 ms)\n", ms[ms.size() / 2],
                ms.back());
    // What the queue's device spares: the socket backend's SNMP questions.
    const std::vector<double> snmp = time("lx300-snmp", printer.Uri() + "/?snmp=true", 3);
    std::printf("  the same device asking SNMP: median %.0f ms of 3\n", snmp[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
