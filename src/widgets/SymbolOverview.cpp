#include "SymbolOverview.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "DotColours.h"
#include "FocusRing.h"
#include "SmallDots.h"

namespace {

constexpr int Pad = 6;  // around a picture and its character
constexpr int VisibleColumns = 8;
constexpr int VisibleLines = 4;

}  // namespace

TSymbolOverview::TSymbolOverview(const TCodePage& page, QWidget* parent)
    : QListWidget(parent), CodePage(page) {
  setViewMode(QListView::IconMode);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  setUniformItemSizes(true);
  setDragEnabled(false);
  // The page marks its own current code; a click or Enter chooses, and arrows only look.
  setSelectionMode(QAbstractItemView::NoSelection);
  setIconSize(QSize(SmallDots::Width, SmallDots::Height));
  const QFontMetrics metrics = fontMetrics();
  setGridSize(QSize(std::max(SmallDots::Width, metrics.horizontalAdvance("WW")) + Pad,
                    SmallDots::Height + metrics.lineSpacing() + Pad));
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // One size for every range, so that the page never changes under the mouse.
  setFixedSize(sizeHint());
  setAccessibleName(tr("Символы диапазона"));
  setToolTip(tr("Щелчок или Enter: перейти к символу"));
  connect(this, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { emit CodeChosen(First + row(item)); });
}

QSize TSymbolOverview::sizeHint() const {
  const int frame = 2 * frameWidth();
  return {VisibleColumns * gridSize().width() + verticalScrollBar()->sizeHint().width() + frame +
              spacing() * 2,
          VisibleLines * gridSize().height() + frame};
}

QIcon TSymbolOverview::Picture(int code, const TSymbolState& character) const {
  const qreal ratio = devicePixelRatioF();
  QPixmap pixmap(QSize(SmallDots::Width, SmallDots::Height) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  const QRect box(0, 0, SmallDots::Width, SmallDots::Height);
  QPainter painter(&pixmap);
  if (character.LeftToPrinter) {
    // Not ours to draw: hatched, as in the fill's preview, with the printer's
    // own character on it.
    painter.fillRect(box, palette().color(QPalette::Window));
    painter.fillRect(box, QBrush(palette().color(QPalette::Mid), Qt::BDiagPattern));
    QFont font = painter.font();
    font.setPixelSize(SmallDots::Height * 2 / 3);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(box, Qt::AlignCenter, QString::fromStdString(CodePage.ScreenCharacter(code)));
  } else {
    painter.fillRect(box, palette().color(QPalette::Base));
    SmallDots::Paint(painter, box, character.Dots, clRed);
  }
  painter.end();
  QIcon icon;
  // The same picture when the item is hovered or disabled, not a paler one.
  for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected, QIcon::Disabled}) {
    icon.addPixmap(pixmap, mode);
  }
  return icon;
}

void TSymbolOverview::SetCharacters(int first, const std::vector<TSymbolState>& characters) {
  clear();
  First = first;
  Current = -1;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const int code = first + static_cast<int>(i);
    auto* item = new QListWidgetItem(QString::fromStdString(CodePage.ScreenCharacter(code)), this);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    item->setData(Qt::AccessibleTextRole,
                  QString::number(code) + ' ' + QString::fromStdString(CodePage.ShownName(code)));
    item->setToolTip(item->data(Qt::AccessibleTextRole).toString());
  }
  for (std::size_t i = 0; i < characters.size(); ++i) {
    SetCharacter(first + static_cast<int>(i), characters[i]);
  }
}

void TSymbolOverview::SetCharacter(int code, const TSymbolState& character) {
  // A code outside the range gives a row that does not exist, for which item() returns null, and
  // the call does nothing.
  QListWidgetItem* it = item(code - First);
  if (it == nullptr) return;
  it->setIcon(Picture(code, character));
  it->setData(Qt::AccessibleDescriptionRole,
              character.LeftToPrinter ? tr("оставлен принтеру") : QString());
}

void TSymbolOverview::SetCurrentCode(int code) {
  if (code == Current) return;
  // The old mark is removed before the new one is set, so at most one item is highlighted. After
  // SetCharacters Current is -1, which gives a negative row, and nothing is unmarked.
  MarkCurrent(Current, false);
  Current = code;
  MarkCurrent(Current, true);
  if (QListWidgetItem* it = item(code - First)) {
    // NoUpdate moves the keyboard position without selecting, so the arrows go on from the current
    // code.
    setCurrentItem(it, QItemSelectionModel::NoUpdate);
    scrollToItem(it);
  }
}

void TSymbolOverview::MarkCurrent(int code, bool marked) {
  QListWidgetItem* it = item(code - First);
  if (it == nullptr) return;
  // An empty brush clears the item's own colour, and the view's normal one shows again.
  it->setBackground(marked ? palette().brush(QPalette::Highlight) : QBrush());
  it->setForeground(marked ? palette().brush(QPalette::HighlightedText) : QBrush());
}

void TSymbolOverview::keyPressEvent(QKeyEvent* event) {
  // Enter chooses the focused code here; it must not reach the page's Next.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && currentItem() != nullptr) {
    // The keypad's Enter carries KeypadModifier, which is why that one is masked out above. With
    // Ctrl, Shift or Alt, or with no current item, the key goes to the base class.
    emit CodeChosen(First + currentRow());
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void TSymbolOverview::paintEvent(QPaintEvent* event) {
  QListWidget::paintEvent(event);
  if (!hasFocus()) return;
  // The list marks its current code whether or not it has the focus; the
  // ring round it says that the keys go here.
  QPainter painter(viewport());
  PaintFocusRing(painter, viewport()->rect(), *this);
}

void TSymbolOverview::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  viewport()->update();
}

void TSymbolOverview::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  viewport()->update();
}
