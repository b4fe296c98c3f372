/*
 * Turns file names into display text and fits a path into a label of fixed height. SetPath keeps
 * the pattern and the whole path, and Elide derives the visible text from them, again after each
 * resize, testing candidates with Fits. Because the size hints ignore the text, setting it cannot
 * start a round of layout changes.
 */
#include "PathLabel.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>

QString ShownFileName(const std::string& fileName) {
  return QFile::decodeName(QByteArray::fromStdString(fileName));
}

QString ShownAbsolutePath(const std::string& fileName) {
  return QFileInfo(ShownFileName(fileName)).absoluteFilePath();
}

TPathLabel::TPathLabel(QWidget* parent, int lines) : QLabel(parent), Lines(lines) {
  // A path may contain characters that look like markup; they must appear as they are.
  setTextFormat(Qt::PlainText);
  setWordWrap(lines > 1);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void TPathLabel::SetPath(const QString& pattern, const QString& path) {
  Pattern = pattern;
  FullPath = path;
  setToolTip(path);
  // A screen reader reads it whole.
  setAccessibleName(pattern.isEmpty() ? QString() : pattern.arg(path));
  Elide();
}

QSize TPathLabel::minimumSizeHint() const {
  const QMargins margins = contentsMargins();
  return {0, Lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom()};
}

QSize TPathLabel::sizeHint() const { return minimumSizeHint(); }

void TPathLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

bool TPathLabel::Fits(const QString& text) const {
  const QRect room = contentsRect();
  const int flags = Lines > 1 ? Qt::TextWordWrap : Qt::TextSingleLine;
  // The height given is practically unlimited, so the text wraps by width alone. The width is
  // checked too, because a word that cannot be broken may still stick out.
  const QRect needed = fontMetrics().boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, text);
  return needed.width() <= room.width() && needed.height() <= Lines * fontMetrics().lineSpacing();
}

void TPathLabel::Elide() {
  if (Pattern.isEmpty()) return clear();
  // A zero-width space after each slash lets a long path wrap between folders.
  const auto shown = [this](const QString& path) {
    return Pattern.arg(Lines > 1 ? QString(path).replace('/', QStringLiteral("/\u200B")) : path);
  };
  // Starts from the whole path, not the text on show, so a label that grows gets its folders back.
  QString text = shown(FullPath);
  if (!Fits(text)) {
    // The longest middle-elided path that fits, found by halving.
    const QFontMetrics metrics = fontMetrics();
    int low = 0;
    // The elision width counts all lines laid end to end: 2 lines of 300 pixels give 600.
    int high = Lines * std::max(contentsRect().width(), 0);
    // The shortest form stands if no candidate fits.
    text = shown(metrics.elidedText(FullPath, Qt::ElideMiddle, 0));
    while (low < high) {
      // Rounding up makes the search end: with low 4 and high 5 it tries 5, where rounding down
      // would try 4 forever.
      const int middle = (low + high + 1) / 2;
      const QString candidate = shown(metrics.elidedText(FullPath, Qt::ElideMiddle, middle));
      if (Fits(candidate)) {
        low = middle;
        text = candidate;
      } else {
        high = middle - 1;
      }
    }
  }
  setText(text);
}
