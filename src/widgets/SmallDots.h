#pragma once

#include <QColor>
#include <QRect>

#include "SymbolList.h"

class QPainter;

// A character as a small picture: a faint grid of CellSize and its dots,
// columns half a cell apart, as on the drawing page.
namespace SmallDots {

constexpr int CellSize = 4;
// A dot fills a cell, and the columns are half a cell apart.
constexpr int Width = (Esc9Pin.Columns + 1) / 2 * CellSize + 1;
constexpr int Height = Esc9Pin.Rows * CellSize + 1;

void Paint(QPainter& painter, const QRect& box, const TDots& dots, const QColor& colour);

}  // namespace SmallDots
