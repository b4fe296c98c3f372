#pragma once

#include <vector>

#include "SymbolList.h"
#include "TestLineView.h"

// The character being drawn between its neighbours, as the printer will
// print them: the pins each one uses, the dots the head may drop, and the
// printer's own characters in place of those left to it.
class TPrintedStrip : public TTestLineView {
  Q_OBJECT

 public:
  // At most this many characters: the current one and two on each side.
  static constexpr int MaxCharacters = 5;

  explicit TPrintedStrip(QWidget* parent = nullptr);

  // The characters side by side; the one at `current` is marked below the line.
  void SetCharacters(const std::vector<TESymbol>& characters, int current);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int Current = -1;
};
