#pragma once

#include <QColor>

// The colours of the pictures of dots. They stand for the printer's red grid
// of old, the paper and the ribbon, so they do not follow the palette.

// Dots and grid lines being drawn.
inline const QColor clRed{255, 0, 0};
// The dots and grid of a code left to the printer: they will not print.
inline const QColor LeftToPrinterColor{160, 160, 160};
// A drawing the user made, which a fill keeps, in the fill's preview.
inline const QColor DrawnColor{128, 128, 128};

// The test line as printed.
inline const QColor PaperColor{255, 255, 255};
inline const QColor InkColor{0, 0, 0};
inline const QColor FoulInkColor{255, 128, 0};  // a dot the printer may drop
inline const QColor BaselineColor{0, 90, 200};
