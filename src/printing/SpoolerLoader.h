#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Spooler.h"
#include "Translate.h"

// The spooler on CUPS is a module of its own (dotfont-cups), loaded with the
// first print: a user who only draws never pays for libcups. The module makes
// its spooler with this function, speaking the program's language through
// its translator.
extern "C" TSpooler* DotfontNewCupsSpooler(TTranslator translator);

// Where the module may be, fixed when the program is built: the install's
// library folder. A test build also has the build folder's module, which
// only the program run from the build folder tries. Never a path found at
// run time.
std::vector<std::string> CupsModulePaths();

// The spooler of the module at modulePath (an absolute path; empty for the
// first of CupsModulePaths that exists), loaded as LoadModule checks it, or,
// when it cannot be loaded, a spooler that fails every call and whose
// LastErrorText says why.
std::unique_ptr<TSpooler> LoadCupsSpooler(const std::string& modulePath = {});
