#pragma once

#include <QAccessible>

class TDotGrid;

// The dot grid for assistive technology: a table of 8 rows by 11 columns, top
// row first, whose cells are the dots; toggling a cell is what Space does.
void InstallDotGridAccessibility();

// The table cell of dot (col, row), or nullptr when assistive technology is off.
QAccessibleInterface* DotCellInterface(TDotGrid* grid, int col, int row);
