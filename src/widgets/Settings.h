#pragma once

#include <QSettings>

// The user's settings (~/.config/dotfont/dotfont.conf): the printer and the
// font last chosen. Named here rather than by the application object, so that
// the command line and the tests find the same file.
inline QSettings UserSettings() { return QSettings("dotfont", "dotfont"); }
