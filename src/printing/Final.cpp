#include "Final.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <exception>

#include "FontReader.h"
#include "PrinterCombo.h"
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
    : TfrmFinal(
          source, [&spooler]() -> TSpooler& { return spooler; }, std::move(guard), parent) {}

TfrmFinal::TfrmFinal(const TTestPrintSource& source, TSpoolerSource spooler, THandlerGuard guard,
                     QWidget* parent)
    : QDialog(parent), Source(source), Spooler(std::move(spooler)), Guard(std::move(guard)) {
  setObjectName("frmFinal");
  setWindowTitle(tr("Создание шрифта завершено"));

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

  bOk = new QPushButton(tr("Завершить"), this);
  bOk->setObjectName("bOk");
  bPrint = new QPushButton(tr("Напечатать пробную строку"), this);
  bPrint->setObjectName("bPrint");
  Button1 = new QPushButton(tr("<< Назад"), this);
  Button1->setObjectName("Button1");

  lPrinter = new QLabel(tr("Принтер:"), this);
  lPrinter->setObjectName("lPrinter");
  comboPrinter = new TPrinterCombo(this);
  lPrinter->setBuddy(comboPrinter);
  lSampleText = new QLabel(tr("Текст для пробы:"), this);
  lSampleText->setObjectName("lSampleText");
  editSampleText = new QLineEdit(this);
  editSampleText->setObjectName("editSampleText");
  editSampleText->setPlaceholderText(tr("символы шрифта по порядку"));
  editSampleText->setClearButtonEnabled(true);
  lSampleText->setBuddy(editSampleText);
  lStatus = new QLabel(this);
  lStatus->setObjectName("lStatus");
  lStatus->setWordWrap(true);
  lStatus->setTextFormat(Qt::PlainText);
  lStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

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

  // The buttons keep their order from Finish; the printer, the text and the
  // preview follow them.
  QWidget* tabOrder[] = {bOk, bPrint, Button1, comboPrinter, editSampleText, scrollTestLine};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  auto* fields = new QGridLayout;
  fields->addWidget(lPrinter, 0, 0);
  fields->addWidget(comboPrinter, 0, 1);
  fields->addWidget(lSampleText, 1, 0);
  fields->addWidget(editSampleText, 1, 1);
  auto* print = new QHBoxLayout;
  print->addWidget(lStatus, 1);
  print->addWidget(bPrint, 0, Qt::AlignTop);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(bOk);

  auto* page = new QVBoxLayout(this);
  page->setSizeConstraint(QLayout::SetFixedSize);
  page->addWidget(Label1);
  page->addWidget(Bevel1);
  page->addSpacing(page->spacing());
  page->addLayout(fields);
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
  connect(editSampleText, &QLineEdit::textChanged, this,
          [this] { RunHandler(Guard, [this] { editSampleTextChange(); }); });
}

void TfrmFinal::ShowSavedFile() {
  // The name is relative to the current directory; show where the file really is.
  const QString path =
      QFileInfo(QString::fromStdString(Source.TestPrintFileName())).absoluteFilePath();
  Label1->setText(
      tr("Создание шрифта завершено! Файл шрифта сохранён как %1").arg(WrappingPaths(path)));
}

void TfrmFinal::ShowTestLine() {
  // From the file as written, the bytes the test print sends.
  try {
    const std::string fileName = Source.TestPrintFileName();
    ShownFont = ParseDownloadFont(ReadDownloadFileBytes(fileName), fileName);
    ReadError.clear();
  } catch (const std::exception& e) {
    // No exception may leave a show event; the reason takes the picture's place.
    ShownFont.reset();
    ReadError = QString::fromUtf8(e.what());
  }
  ShowPreview();
  scrollTestLine->ensureVisible(0, 0);  // each showing starts at the first character
}

void TfrmFinal::ShowPreview() {
  QString notice = ReadError;
  imageTestLine->SetTestLine({});
  if (ShownFont) {
    try {
      imageTestLine->SetTestLine(PrintedTestLine(*ShownFont, TestLineCodes()));
      notice = imageTestLine->NoticeText();
    } catch (const std::exception& e) {
      // A text that cannot be printed: why, over an empty line.
      notice = QString::fromUtf8(e.what());
    }
  }
  scrollTestLine->setVisible(ShownFont.has_value());
  lNotice->setText(WrappingPaths(notice));
  lNotice->setVisible(!notice.isEmpty());
}

std::string TfrmFinal::TestLineCodes() const {
  return SampleLine(editSampleText->text().toStdString(), Source.TestPrintFirstCode(),
                    Source.TestPrintLastCode());
}

void TfrmFinal::editSampleTextChange() { ShowPreview(); }

void TfrmFinal::reject() { done(mrCancel); }

void TfrmFinal::showEvent(QShowEvent* event) {
  ShowSavedFile();
  ShowTestLine();
  comboPrinter->Fill(Spooler().GetPrinterList());
  lStatus->clear();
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
  lStatus->clear();
  const TRawJob job = SendDownloadFont(Spooler(), comboPrinter->Printer(),
                                       Source.TestPrintFileName(), TestLineCodes());
  lStatus->setText(QString::fromStdString(SentMessage(job)));
}
