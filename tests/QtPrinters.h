/*
 * GoogleTest finds these overloads through argument-dependent lookup, so a failed comparison of Qt
 * values prints their contents instead of raw bytes.
 */
#pragma once

#include <QString>
#include <ostream>

// Readable QString values in GoogleTest failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

#include <QRect>

inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

#include <QSize>

inline void PrintTo(const QSize& s, std::ostream* os) {
  *os << "QSize(" << s.width() << " x " << s.height() << ")";
}
