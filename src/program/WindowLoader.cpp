/*
 * Loads the window module, calls the named entry point with argv and returns its status, or 1 when
 * a runtime error stops it.
 */
#include <cstdio>
#include <stdexcept>

#include "ModuleLoader.h"
#include "WindowModule.h"

int RunInWindowModule(const char* function, int argc, char** argv) {
  const std::string path = ModulePath(WindowModuleName);
  try {
    void* module = LoadModule(path);
    using TEntry = int (*)(int, char**);
    return reinterpret_cast<TEntry>(ModuleSymbol(module, path, function))(argc, argv);
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "dotfont: %s\n", e.what());
    return 1;
  }
}
