#pragma once

#include <optional>

#include "GlyphPlacement.h"

// Signs whose outlines the 11 x 8 grid turns into blots, drawn dot by dot:
// № as N with a raised o, © and ® as a C and an R in a ring, ™ as raised T
// and M, × as two crossed strokes. The drawings are made for capitals as a fill places them at the
// default baseline row; the sign's dots there, nothing for other characters
// and other placements.
std::optional<TDots> DrawnSignDots(char32_t character, const TPrintedBaseline& baseline);
