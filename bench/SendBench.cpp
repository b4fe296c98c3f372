// Compares `dotfont --send FONT` with `lp -o raw FONT`: the same file to the
// same raw queue of a private print service, run in turn, timed on the clock
// from start to exit.
//
//   send_bench RUNS DOTFONT FONT
//
// Prints the medians of each and the median of the per-pair ratios.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "PrivateCups.h"

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double TimedMs(const std::vector<std::string>& argv,
               const std::map<std::string, std::string>& env) {
  const auto start = std::chrono::steady_clock::now();
  const TProgramRun run = RunCaptured(argv, env);
  const auto end = std::chrono::steady_clock::now();
  if (run.Status != 0) throw std::runtime_error(argv.front() + " failed: " + run.Err);
  return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || std::atoi(argv[1]) < 1) {
    std::fprintf(stderr, "usage: %s RUNS DOTFONT FONT\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  try {
    TPrivateCups cups;
    TSocketPrinter printer;
    cups.AddRawQueue("lx300", printer.Uri());
    cups.SetDefault("lx300");
    const auto env = cups.ClientEnv();
    const std::vector<std::string> ours = {argv[2], "--send", argv[3], "--printer", "lx300"};
    const std::vector<std::string> theirs = {"lp", "-d", "lx300", "-o", "raw", argv[3]};
    // Warm caches for both.
    TimedMs(ours, env);
    TimedMs(theirs, env);
    std::vector<double> oursMs, theirsMs, ratios;
    for (int i = 0; i < runs; ++i) {
      double a = 0, b = 0;
      if (i % 2 == 0) {
        a = TimedMs(ours, env);
        b = TimedMs(theirs, env);
      } else {
        b = TimedMs(theirs, env);
        a = TimedMs(ours, env);
      }
      oursMs.push_back(a);
      theirsMs.push_back(b);
      ratios.push_back(a / b);
    }
    std::printf("%d pairs through a private print service, medians:\n", runs);
    std::printf("  dotfont --send  %7.1f ms\n", Median(oursMs));
    std::printf("  lp -o raw       %7.1f ms\n", Median(theirsMs));
    std::printf("  ratio dotfont --send / lp -o raw: %.2f (goal: 1.50 or below)\n", Median(ratios));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
