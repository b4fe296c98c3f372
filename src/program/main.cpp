#include "CommandLine.h"
#include "WindowModule.h"

int main(int argc, char** argv) {
  // Sending from a script or a udev rule: no display, and no GUI library loaded.
  if (IsCommandLineRun(argc, argv)) return RunCommandLine(argc, argv);
  return RunInWindowModule("DotfontRunWindow", argc, argv);
}
