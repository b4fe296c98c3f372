#pragma once

#include "MakeFont.h"

// The command line of dotfont. With --send, --list-printers, --make,
// --add-printer, --ppd, --help or --version it does its work without a
// window, and needs no display; an option that is neither dotfont's nor one
// of Qt's own for the window gets the usage, also without a display.
// Otherwise the wizard opens, with the FILE given, if any.

// Whether the arguments ask for work without a window.
bool IsCommandLineRun(int argc, char** argv);

// Does that work; returns the exit status: 0, 1 after the reason went to
// stderr, or 2 after the usage did for a command line that is not ours.
// A run that draws glyphs from an installed family goes on in the window
// module, which passes familyDots.
int RunCommandLine(int argc, char** argv, const TFamilyDots& familyDots = {});
