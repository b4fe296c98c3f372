// The entry points of the dotfont-cups module.
#include "CupsSpooler.h"
#include "SpoolerLoader.h"

extern "C" TSpooler* DotfontNewCupsSpooler(TTranslator translator) {
  // The module has a translator of its own, empty until the program lends it one.
  SetTranslator(translator);
  return new TCupsSpooler;
}
extern "C" int DotfontCupsModuleVersion() { return DOTFONT_CUPS_MODULE_VERSION; }
