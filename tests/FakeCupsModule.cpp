// Modules that the program must refuse: of another build, without the note
// of a build, or whose factory fails.
#include <cstdlib>
#include <stdexcept>

#include "ModuleLoader.h"
#include "SpoolerLoader.h"

#ifdef DOTFONT_BUILD_ID
DOTFONT_MODULE_BUILD_NOTE;
#endif
#ifdef FAKE_FACTORY_NULL
extern "C" TSpooler* DotfontNewCupsSpooler(TTranslator) { return nullptr; }
#endif
#ifdef FAKE_FACTORY_THROWS
extern "C" TSpooler* DotfontNewCupsSpooler(TTranslator) {
  throw std::runtime_error("no scheduler");
}
#endif
#ifdef FAKE_PLANTED
// What another user's module would do the moment it is loaded.
[[gnu::constructor]] void Planted() { ::setenv("DOTFONT_PLANTED_MODULE_RAN", "1", 1); }
#endif
