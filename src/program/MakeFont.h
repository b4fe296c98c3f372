#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "SymbolList.h"

struct TOptions;

// The dots of an installed family's characters first..last (none for a
// character it lacks); nothing when the family is not installed.
using TFamilyGlyphs = std::optional<std::vector<std::optional<TDots>>> (*)(const QString& family,
                                                                           int first, int last);

// Whether the arguments ask for --make from an installed family, not a file.
bool MakesFromFamily(const QStringList& arguments);

// dotfont --make, its command line parsed and checked: the font from a
// bitmap font file, or from an installed family through familyGlyphs.
// Returns the exit status.
int MakeFont(const TOptions& options, TFamilyGlyphs familyGlyphs);
