// The entry point of the dotfont-cups module, and the note of the build it belongs to.
#include "CupsSpooler.h"
#include "ModuleLoader.h"
#include "SpoolerLoader.h"

DOTFONT_MODULE_BUILD_NOTE;

extern "C" TSpooler* DotfontNewCupsSpooler(TTranslator translator) {
  // The module has a translator of its own, empty until the program lends it one.
  SetTranslator(translator);
  return new TCupsSpooler;
}
