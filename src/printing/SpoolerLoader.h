#pragma once

#include <memory>
#include <string>

#include "Spooler.h"
#include "Translate.h"

// The spooler on CUPS is a module of its own (dotfont-cups), loaded with the
// first print: a user who only draws never pays for libcups. The module makes
// its spooler with this function, speaking the program's language through
// its translator.
extern "C" [[gnu::visibility("default")]] TSpooler* DotfontNewCupsSpooler(TTranslator translator);

// The module's file name, looked for where ModulePaths says.
inline constexpr const char* CupsModuleName = "dotfont-cups.so";

// The spooler of the module at modulePath (an absolute path; empty for
// ModulePath(CupsModuleName)), loaded as LoadModule checks it, or, when it
// cannot be loaded, a spooler that fails every call and whose LastErrorText
// says why.
std::unique_ptr<TSpooler> LoadCupsSpooler(const std::string& modulePath = {});
