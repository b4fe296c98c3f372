#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Spooler.h"
#include "Translate.h"

// The spooler on CUPS is a module of its own (dotfont-cups), loaded with the
// first print: a user who only draws never pays for libcups. The module makes
// its spooler with the first function, speaking the program's language through
// its translator, and says which build it is with the second.
extern "C" TSpooler* DotfontNewCupsSpooler(TTranslator translator);
extern "C" int DotfontCupsModuleVersion();

// The build a module must be of to be loaded.
int CupsModuleVersion();

// Where the module may be, fixed when the program is built: the install's
// library folder, then the build folder. Never a path found at run time.
std::vector<std::string> CupsModulePaths();

// The spooler of the module at modulePath (an absolute path; empty for the
// first of CupsModulePaths that exists), or, when it cannot be loaded, a
// spooler that fails every call and whose LastErrorText says why.
std::unique_ptr<TSpooler> LoadCupsSpooler(const std::string& modulePath = {});
