#pragma once

#include <QSpinBox>

// An integer spin edit that lets the user type any number: a value above the
// maximum counts as the maximum, one below the minimum, or text that is not a
// number, as the minimum.
class TSpinEdit : public QSpinBox {
  Q_OBJECT

 public:
  TSpinEdit(int minimum, int maximum, int value, QWidget* parent = nullptr);

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  int valueFromText(const QString& text) const override;
};
