#pragma once

#include <QLabel>
#include <string>

// A file name as the user reads it: bytes that are no UTF-8 as U+FFFD.
QString ShownFileName(const std::string& fileName);
// The same as an absolute path: where the file really is, a relative name
// being the current folder's.
QString ShownAbsolutePath(const std::string& fileName);

// A text that names a file: the path elided in the middle so that the text
// fits the room the page gives it, in as many lines as the label has; the
// whole path in the tooltip. It never changes the page's size.
class TPathLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TPathLabel(QWidget* parent = nullptr, int lines = 1);

  // The text with %1 for the path, as the user reads it; an empty pattern clears it.
  void SetPath(const QString& pattern, const QString& path);
  QString Path() const { return FullPath; }

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;
  // The height is the lines', whatever the width: the page's size must not
  // depend on the path.
  bool hasHeightForWidth() const override { return false; }
  int heightForWidth(int) const override { return sizeHint().height(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Elide();
  bool Fits(const QString& text) const;

  int Lines;
  QString Pattern;
  QString FullPath;
};
