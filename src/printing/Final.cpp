#include "Final.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <exception>

#include "Background.h"
#include "Controls.h"
#include "Guard.h"
#include "PathLabel.h"
#include "PrinterCombo.h"
#include "SendFont.h"
#include "TestLineView.h"
#include "TextPrinterPage.h"

namespace {

// How much of the test line the page shows without scrolling.
constexpr int ShownCells = 12;
constexpr int ShownLines = 2;
// Lines kept for the saved file's name and for what the preview says.
constexpr int FileNameLines = 3;
constexpr int NoticeLines = 3;

}  // namespace

TfrmFinal::TfrmFinal(TSpoolerSource spooler, const TFontDocument& document, QWidget* parent)
    : QWidget(parent), Spooler(std::move(spooler)), Document(document) {
  setObjectName("frmFinal");
  setWindowTitle(tr("Создание шрифта завершено"));

  Label1 = new TPathLabel(this, FileNameLines);
  Label1->setObjectName("Label1");
  Bevel1 = MakeBevel(this);
  bOk = MakeButton(this, "bOk", tr("Завершить"));
  Button1 = MakeButton(this, "Button1", tr("<< Назад"));
  bTextPrinter = MakeButton(this, "bTextPrinter", tr("Принтер для текстов…"));
  bTextPrinter->setToolTip(
      tr("Сделать принтер, который печатает текстовые файлы этим шрифтом (lp файл.txt)"));

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(Label1);
  page->addWidget(Bevel1);
  page->addSpacing(page->spacing());
  CreatePrinting(*page);
  page->addSpacing(page->spacing());
  CreatePreview(*page);
  page->addStretch();
  page->addSpacing(page->spacing());
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(bTextPrinter);
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(bOk);
  page->addLayout(buttons);

  // The buttons keep their order from Finish; the printer, the text and the
  // preview follow them.
  SetTabOrder({bOk, bPrint, Button1, comboPrinter, editSampleText, scrollTestLine, bTextPrinter});

  connect(bOk, &QPushButton::clicked, this, &TfrmFinal::FinishClicked);
  connect(Button1, &QPushButton::clicked, this, &TfrmFinal::BackClicked);
  connect(bPrint, &QPushButton::clicked, this, Guarded([this] { bPrintClick(); }));
  connect(bTextPrinter, &QPushButton::clicked, this, Guarded([this] { bTextPrinterClick(); }));
  connect(editSampleText, &QLineEdit::textChanged, this,
          Guarded([this] { editSampleTextChange(); }));
}

void TfrmFinal::CreatePrinting(QVBoxLayout& page) {
  lPrinter = MakeLabel(this, "lPrinter", tr("Принтер:"));
  comboPrinter = new TPrinterCombo(this);
  lPrinter->setBuddy(comboPrinter);
  lSampleText = MakeLabel(this, "lSampleText", tr("Текст для пробы:"));
  editSampleText = new QLineEdit(this);
  editSampleText->setObjectName("editSampleText");
  editSampleText->setPlaceholderText(tr("символы шрифта по порядку"));
  editSampleText->setClearButtonEnabled(true);
  lSampleText->setBuddy(editSampleText);
  bPrint = MakeButton(this, "bPrint", tr("Напечатать пробную строку"));
  lStatus = new TPathLabel(this);
  lStatus->setObjectName("lStatus");
  lStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* fields = new QGridLayout;
  fields->addWidget(lPrinter, 0, 0);
  fields->addWidget(comboPrinter, 0, 1);
  fields->addWidget(lSampleText, 1, 0);
  fields->addWidget(editSampleText, 1, 1);
  auto* print = new QHBoxLayout;
  print->addWidget(lStatus, 1);
  print->addWidget(bPrint, 0, Qt::AlignTop);
  page.addLayout(fields);
  page.addLayout(print);
}

void TfrmFinal::CreatePreview(QVBoxLayout& page) {
  lNotice = MakeLabel(nullptr, "lNotice");
  lNotice->setWordWrap(true);
  lNotice->setTextFormat(Qt::PlainText);
  lNotice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Room for a few lines, and more scroll, so that the page keeps its size.
  scrollNotice = new QScrollArea(this);
  scrollNotice->setObjectName("scrollNotice");
  scrollNotice->setFrameShape(QFrame::NoFrame);
  scrollNotice->setFocusPolicy(Qt::NoFocus);
  scrollNotice->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollNotice->setWidgetResizable(true);
  scrollNotice->setWidget(lNotice);
  scrollNotice->viewport()->setBackgroundRole(QPalette::Window);
  scrollNotice->setFixedHeight(NoticeLines * lNotice->fontMetrics().lineSpacing());
  scrollNotice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

  imageTestLine = new TTestLineView;
  scrollTestLine = new QScrollArea(this);
  scrollTestLine->setObjectName("scrollTestLine");
  scrollTestLine->setBackgroundRole(QPalette::Dark);
  scrollTestLine->setWidget(imageTestLine);
  // The paper fills the view when the line is short.
  imageTestLine->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
  scrollTestLine->setWidgetResizable(true);
  // Room for two lines of a dozen characters, and for the scroll bar under them.
  const QSize shown = TTestLineView::PaperSize(
      ShownCells * Esc9Pin.CellWidth, (ShownLines - 1) * TPrintedLine::LinePitch + Esc9Pin.Pins);
  const int frame = 2 * scrollTestLine->frameWidth();
  scrollTestLine->setFixedSize(
      shown.width() + frame,
      shown.height() + frame + scrollTestLine->horizontalScrollBar()->sizeHint().height());
  QSizePolicy keep = scrollTestLine->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  scrollTestLine->setSizePolicy(keep);

  lLegend = MakeLabel(this, "lLegend", TTestLineView::LegendText());
  lLegend->setTextFormat(Qt::RichText);
  page.addWidget(scrollNotice);
  page.addWidget(scrollTestLine);
  page.addWidget(lLegend);
}

void TfrmFinal::ShowSavedFont() {
  const std::string& fileName = Document.FileName();
  // The name is relative to the current directory; show where the file really is.
  Label1->SetPath(tr("Создание шрифта завершено! Файл шрифта сохранён как %1"),
                  ShownAbsolutePath(fileName));
  // From the file as written, the bytes the test print sends.
  try {
    ShownFont = ReadDownloadFile(fileName);
    ReadError.clear();
  } catch (const std::exception& e) {
    // The reason takes the picture's place.
    ShownFont.reset();
    ReadError = QString::fromUtf8(e.what());
  }
  ShowPreview();
  scrollTestLine->ensureVisible(0, 0);  // each showing starts at the first character
  comboPrinter->Fill(Spooler().GetPrinterList());
  lStatus->SetPath({}, {});
}

void TfrmFinal::FocusFirst() { bOk->setFocus(Qt::OtherFocusReason); }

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
  lNotice->setText(notice);
}

std::string TfrmFinal::TestLineCodes() const {
  return SampleLine(editSampleText->text().toStdString(), Document.FirstCode(), Document.LastCode(),
                    Document.CodePage());
}

void TfrmFinal::editSampleTextChange() { ShowPreview(); }

void TfrmFinal::keyPressEvent(QKeyEvent* event) {
  // A focused button takes Enter itself. Anywhere else (the sample text, the
  // preview) Enter presses nothing: the page has no default button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return event->accept();
  QWidget::keyPressEvent(event);
}

void TfrmFinal::bTextPrinterClick() {
  TfrmTextPrinter frmTextPrinter(Document.FileName(), Spooler(), window());
  frmTextPrinter.exec();
}

void TfrmFinal::bPrintClick() {
  lStatus->SetPath({}, {});
  // A text the printer cannot take is refused here, before anything is sent.
  const std::string codes = TestLineCodes();
  TSpooler& spooler = Spooler();
  const std::string printer = comboPrinter->Printer();
  const std::string fileName = Document.FileName();
  bPrint->setEnabled(false);
  setCursor(Qt::BusyCursor);
  lStatus->SetPath("%1", tr("Отправка на принтер…"));
  RunInBackground<TRawJob>(
      this,
      [&spooler, printer, fileName, codes] {
        return SendDownloadFont(spooler, printer, fileName, codes);
      },
      [this](const TRawJob& job) {
        lStatus->SetPath("%1", QString::fromStdString(SentMessage(job)));
      },
      [this] {
        lStatus->SetPath({}, {});
        unsetCursor();
        bPrint->setEnabled(true);
      });
}
