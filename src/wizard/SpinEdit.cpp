#include "SpinEdit.h"

#include <QRegularExpression>
#include <algorithm>

TSpinEdit::TSpinEdit(int minimum, int maximum, int value, QWidget* parent) : QSpinBox(parent) {
  setRange(minimum, maximum);
  setValue(value);
}

int TSpinEdit::valueFromText(const QString& text) const {
  static const QRegularExpression number(R"(^\s*([+-]?)(\d+)\s*$)");
  const QRegularExpressionMatch m = number.match(text);
  if (!m.hasMatch()) return minimum();
  if (m.captured(1) == "-") return minimum();
  // Digits beyond what an int holds are simply a large number.
  bool ok = false;
  const qlonglong v = m.captured(2).toLongLong(&ok);
  if (!ok || v > maximum()) return maximum();
  return std::max(static_cast<int>(v), minimum());
}

QValidator::State TSpinEdit::validate(QString& text, int&) const {
  // Only what a number can be made of may be typed; any such text has a value.
  static const QRegularExpression allowed(R"(^[\s+\-\d]*$)");
  return allowed.match(text).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
}
