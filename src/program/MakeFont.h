#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "SymbolList.h"

// The dots of an installed family's characters first..last (none for a
// character it lacks); nothing when the family is not installed.
using TFamilyGlyphs = std::optional<std::vector<std::optional<TDots>>> (*)(const QString& family,
                                                                           int first, int last);

// dotfont --make: the font from a bitmap font file here; from an installed
// family through familyGlyphs, which the window module passes (without it,
// the module is loaded to make the font). Returns the exit status.
int RunMake(int argc, char** argv, TFamilyGlyphs familyGlyphs = nullptr);
