#pragma once

#include <QListWidget>
#include <vector>

#include "CodePage.h"
#include "SymbolList.h"

// Every code of the range as a small picture of its dots, the current one
// marked, in one accessible list whose items are named "<code> <character>",
// the character as the code page has it.
// It keeps copies of the dots, not references into the list.
class TSymbolOverview : public QListWidget {
  Q_OBJECT

 public:
  explicit TSymbolOverview(const TCodePage& page, QWidget* parent = nullptr);

  // The range from first on; the current code becomes none.
  void SetCharacters(int first, const std::vector<TSymbolState>& characters);
  // One character's new picture.
  void SetCharacter(int code, const TSymbolState& character);
  void SetCurrentCode(int code);

  int FirstCode() const { return First; }
  int LastCode() const { return First + count() - 1; }

  QSize sizeHint() const override;

 signals:
  // A click, or Enter on the focused item.
  void CodeChosen(int code);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QIcon Picture(int code, const TSymbolState& character) const;
  void MarkCurrent(int code, bool marked);

  const TCodePage& CodePage;
  int First = 0;
  int Current = -1;
};
