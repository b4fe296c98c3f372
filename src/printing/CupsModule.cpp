// The entry point of the dotfont-cups module.
#include "CupsSpooler.h"
#include "LazySpooler.h"

extern "C" TSpooler* DotfontNewCupsSpooler() { return new TCupsSpooler; }
