#include "Final.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <exception>

#include "FontReader.h"
#include "RawPrinting.h"
#include "TestLineView.h"

namespace {

// How much of the test line the page shows without scrolling.
constexpr int ShownCells = 12;
constexpr int ShownLines = 2;

// A zero-width space after each slash lets a long path wrap between folders.
QString WrappingPaths(QString text) {
  text.replace('/', QStringLiteral("/\u200B"));
  return text;
}

}  // namespace

TfrmFinal::TfrmFinal(const TTestPrintSource& source, TSpooler& spooler, THandlerGuard guard,
                     QWidget* parent)
    : QDialog(parent), Source(source), Spooler(spooler), Guard(std::move(guard)) {
  setObjectName("frmFinal");
  setWindowTitle("Создание шрифта завершено");

  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label1->setTextFormat(Qt::PlainText);
  ShowSavedFile();

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);

  bOk = new QPushButton("Завершить", this);
  bOk->setObjectName("bOk");
  bPrint = new QPushButton("Напечатать пробную строку", this);
  bPrint->setObjectName("bPrint");
  Button1 = new QPushButton("<< Назад", this);
  Button1->setObjectName("Button1");

  lNotice = new QLabel(this);
  lNotice->setObjectName("lNotice");
  lNotice->setWordWrap(true);
  lNotice->setTextFormat(Qt::PlainText);
  imageTestLine = new TTestLineView;
  scrollTestLine = new QScrollArea(this);
  scrollTestLine->setObjectName("scrollTestLine");
  scrollTestLine->setBackgroundRole(QPalette::Dark);
  scrollTestLine->setWidget(imageTestLine);
  // The paper fills the view when the line is short.
  imageTestLine->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
  scrollTestLine->setWidgetResizable(true);
  // Room for two lines of a dozen characters, and for the scroll bar under them.
  const QSize shown =
      TTestLineView::PaperSize(ShownCells * TPrintedLine::CellWidth,
                               (ShownLines - 1) * TPrintedLine::LinePitch + TPrintedLine::PinCount);
  const int frame = 2 * scrollTestLine->frameWidth();
  scrollTestLine->setFixedSize(
      shown.width() + frame,
      shown.height() + frame + scrollTestLine->horizontalScrollBar()->sizeHint().height());

  lLegend = new QLabel(TTestLineView::LegendText(), this);
  lLegend->setObjectName("lLegend");
  lLegend->setTextFormat(Qt::RichText);

  // The preview scrolls by keyboard after the buttons, which keep their order.
  setTabOrder(bOk, bPrint);
  setTabOrder(bPrint, Button1);
  setTabOrder(Button1, scrollTestLine);

  auto* print = new QHBoxLayout;
  print->addStretch();
  print->addWidget(bPrint);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(bOk);

  auto* page = new QVBoxLayout(this);
  page->setSizeConstraint(QLayout::SetFixedSize);
  page->addWidget(Label1);
  page->addWidget(Bevel1);
  page->addSpacing(page->spacing());
  page->addLayout(print);
  page->addSpacing(page->spacing());
  page->addWidget(lNotice);
  page->addWidget(scrollTestLine);
  page->addWidget(lLegend);
  page->addStretch();
  page->addSpacing(page->spacing());
  page->addLayout(buttons);

  connect(bOk, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(Button1, &QPushButton::clicked, this, [this] { done(mrNo); });
  connect(bPrint, &QPushButton::clicked, this,
          [this] { RunHandler(Guard, [this] { bPrintClick(); }); });
}

void TfrmFinal::ShowSavedFile() {
  // The name is relative to the current directory; show where the file really is.
  const QString path =
      QFileInfo(QString::fromStdString(Source.TestPrintFileName())).absoluteFilePath();
  Label1->setText("Создание шрифта завершено! Файл шрифта сохранён как " + WrappingPaths(path));
}

void TfrmFinal::ShowTestLine() {
  // From the file as written, the bytes the test print sends.
  QString notice;
  try {
    const std::string fileName = Source.TestPrintFileName();
    imageTestLine->SetTestLine(PrintedTestLine(ReadDownloadFileBytes(fileName), fileName,
                                               Source.TestPrintFirstCode(),
                                               Source.TestPrintLastCode()));
    notice = imageTestLine->NoticeText();
    scrollTestLine->setVisible(true);
  } catch (const std::exception& e) {
    // No exception may leave a show event; the reason takes the picture's place.
    imageTestLine->SetTestLine({});
    scrollTestLine->setVisible(false);
    notice = QString::fromUtf8(e.what());
  }
  scrollTestLine->ensureVisible(0, 0);  // each showing starts at the first character
  lNotice->setText(WrappingPaths(notice));
  lNotice->setVisible(!notice.isEmpty());
}

void TfrmFinal::reject() { done(mrCancel); }

void TfrmFinal::showEvent(QShowEvent* event) {
  ShowSavedFile();
  ShowTestLine();
  // Take the new text's size before the dialog centres itself.
  layout()->activate();
  QDialog::showEvent(event);
  // Start on Finish (the first control) every time the page is shown.
  bOk->setFocus(Qt::OtherFocusReason);
}

void TfrmFinal::keyPressEvent(QKeyEvent* event) {
  // Esc finishes, as the Finish button does.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    bOk->click();
    return;
  }
  // A focused button takes Enter itself. Anywhere else (the preview) Enter
  // presses nothing: QDialog would press Finish, which it made its default.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

void TfrmFinal::bPrintClick() {
  const std::string fileName = Source.TestPrintFileName();
  std::string data = ReadDownloadFileBytes(fileName);
  // Anything else would reach the printer as stray text and commands.
  ParseDownloadFont(data, fileName);
  for (int code = Source.TestPrintFirstCode(); code <= Source.TestPrintLastCode(); ++code) {
    data.push_back(static_cast<char>(code));
  }
  data += "\r\n\r\n";
  if (!SendRawToPrinter(Spooler, "", "Пробная строка", data)) {
    throw ENoPrinterError(
        "Нет принтера для пробной печати. Установите принтер и выберите его принтером по "
        "умолчанию.");
  }
}
