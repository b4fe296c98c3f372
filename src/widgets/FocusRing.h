#pragma once

class QPainter;
class QRect;
class QWidget;

// Where the keyboard focus is, on a widget that paints its own picture (the
// dot grid, the overview of the range): a ring in the desktop's selection
// colour, two pixels wide, along the inside of `box`.
void PaintFocusRing(QPainter& painter, const QRect& box, const QWidget& widget);

// The room the ring takes, in logical pixels.
inline constexpr int FocusRingWidth = 2;
