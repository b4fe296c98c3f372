#include "SpinEdit.h"

#include <algorithm>

namespace {

// ASCII only, as typed into a number. Plain checks rather than regular
// expressions: compiling those was a good part of the start-up's memory.
bool IsBlank(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

TSpinEdit::TSpinEdit(int minimum, int maximum, int value, QWidget* parent) : QSpinBox(parent) {
  setRange(minimum, maximum);
  setValue(value);
}

int TSpinEdit::valueFromText(const QString& text) const {
  // A number is blanks, an optional sign, digits and blanks.
  QStringView number(text);
  while (!number.isEmpty() && IsBlank(number.front())) number = number.sliced(1);
  while (!number.isEmpty() && IsBlank(number.back())) number.chop(1);
  bool negative = false;
  if (number.startsWith(u'+') || number.startsWith(u'-')) {
    negative = number.front() == u'-';
    number = number.sliced(1);
  }
  if (number.isEmpty() || !std::all_of(number.begin(), number.end(), IsDigit) || negative) {
    return minimum();
  }
  // Digits beyond what an int holds are simply a large number.
  bool ok = false;
  const qlonglong v = number.toLongLong(&ok);
  if (!ok || v > maximum()) return maximum();
  return std::max(static_cast<int>(v), minimum());
}

QValidator::State TSpinEdit::validate(QString& text, int&) const {
  // Only what a number can be made of may be typed; any such text has a value.
  const bool allowed = std::all_of(text.begin(), text.end(), [](QChar c) {
    return IsBlank(c) || IsDigit(c) || c == u'+' || c == u'-';
  });
  return allowed ? QValidator::Acceptable : QValidator::Invalid;
}
