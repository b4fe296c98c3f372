// The entry points of the dotfont-cups module.
#include "CupsSpooler.h"
#include "LazySpooler.h"

extern "C" TSpooler* DotfontNewCupsSpooler() { return new TCupsSpooler; }
extern "C" int DotfontCupsModuleVersion() { return DOTFONT_CUPS_MODULE_VERSION; }
