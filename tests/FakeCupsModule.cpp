// Modules that the program must refuse: of another build, without entry
// points, or whose factory fails.
#include <stdexcept>

#include "SpoolerLoader.h"

#ifdef FAKE_VERSION
extern "C" int DotfontCupsModuleVersion() { return FAKE_VERSION; }
#endif
#ifdef FAKE_FACTORY_NULL
extern "C" TSpooler* DotfontNewCupsSpooler(TTranslator) { return nullptr; }
#endif
#ifdef FAKE_FACTORY_THROWS
extern "C" TSpooler* DotfontNewCupsSpooler(TTranslator) {
  throw std::runtime_error("no scheduler");
}
#endif
