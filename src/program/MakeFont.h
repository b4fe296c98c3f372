#pragma once

#include <QString>

#include "BitmapDots.h"

struct TOptions;

// dotfont --make, its command line parsed and checked: the font from a
// bitmap font file, or from an installed family through familyDots.
// Returns the exit status.
int MakeFont(const TOptions& options, const TFamilyDots& familyDots);
