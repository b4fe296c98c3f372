#pragma once

#include <array>

#include "SymbolList.h"

// How much of a rendered glyph falls on each half-step cell of the grid, in
// pixels of the rendering. In a row, column c is [c - 1]; in a glyph, row r
// is [r - 1].
using TRowCoverage = std::array<int, Esc9Pin.Columns>;
using TGlyphCoverage = std::array<TRowCoverage, Esc9Pin.Rows>;
using TRowDots = std::array<bool, Esc9Pin.Columns>;

// The dots of one row that print the glyph best: no two in adjacent columns,
// only columns covered at least `minimum` (and more than nothing), and the
// largest total coverage. Ties go to fewer dots, then to dots nearer the
// middle column, so that a row symmetric about it stays symmetric, then to
// dots further left. The columns set in `required` get a dot whatever their
// coverage; no two of them may be adjacent.
TRowDots PrintableRow(const TRowCoverage& coverage, int minimum, const TRowDots& required = {});

// A glyph's dots, every row printable.
TDots PrintableDots(const TGlyphCoverage& coverage, int minimum);
