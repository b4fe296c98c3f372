#include "Final.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <exception>
#include <map>
#include <memory>

#include "Background.h"
#include "Controls.h"
#include "FontDots.h"
#include "Guard.h"
#include "PathLabel.h"
#include "PrinterCombo.h"
#include "SendFont.h"
#include "TestLineView.h"
#include "TextPrinterPage.h"

namespace {

// How many lines of the paper the page shows without scrolling.
constexpr int ShownLines = 3;
// Lines kept for the saved file's name and for what the preview says.
constexpr int FileNameLines = 3;
constexpr int NoticeLines = 3;
// What the window needs beside the paper: its frame, margins and the scroll bar.
constexpr int BesideThePaper = 160;

// The paper at its own size, or smaller where the screen is too narrow for it
// (800 pixels at twice the scale), so that the window's buttons stay on it.
double PreviewInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return TTestLineView::ActualInch;
  const double paperInches =
      TTestLineView().PaperSize(Esc9Pin.Pins).width() / TTestLineView::ActualInch;
  const double fits = (screen->availableGeometry().width() - BesideThePaper) / paperInches;
  return std::clamp(fits, TTestLineView::ActualInch / 2, TTestLineView::ActualInch);
}

}  // namespace

TfrmFinal::TfrmFinal(TSpoolerSource spooler, const TFontDocument& document, QWidget* parent)
    : QWidget(parent), Spooler(std::move(spooler)), Document(document) {
  // Each character drawn once, not at every key typed.
  if (auto family = InstalledFontDots(DefaultGlyphSource)) {
    Glyphs = [family = (*family)(),
              drawn = std::make_shared<std::map<char32_t, std::optional<TDots>>>()](char32_t c) {
      auto found = drawn->find(c);
      if (found == drawn->end()) found = drawn->emplace(c, family(c)).first;
      return found->second;
    };
  }
  setObjectName("frmFinal");
  setWindowTitle(tr("Создание шрифта завершено"));

  Label1 = new TPathLabel(this, FileNameLines);
  Label1->setObjectName("Label1");
  bOk = MakeButton(this, "bOk", tr("&Завершить"));
  QPushButton* Button1 = MakeButton(this, "Button1", tr("<< &Назад"));
  QPushButton* bTextPrinter = MakeButton(this, "bTextPrinter", tr("Принтер для &текстов…"));
  bTextPrinter->setToolTip(
      tr("Сделать принтер, который печатает текстовые файлы этим шрифтом (lp файл.txt)"));

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(Label1);
  page->addWidget(MakeBevel(this));
  page->addSpacing(page->spacing());
  page->addLayout(CreatePrinting());
  page->addSpacing(page->spacing());
  CreatePreview(*page);
  page->addStretch();
  page->addSpacing(page->spacing());
  page->addLayout(ButtonRow({bTextPrinter}, {Button1, bOk}));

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

QLayout* TfrmFinal::CreatePrinting() {
  comboPrinter = new TPrinterCombo(this);
  editSampleText = new QLineEdit(this);
  editSampleText->setObjectName("editSampleText");
  editSampleText->setPlaceholderText(tr("символы шрифта по порядку"));
  editSampleText->setClearButtonEnabled(true);
  bPrint = MakeButton(this, "bPrint", tr("Напечатать п&робную строку"));
  lStatus = new TPathLabel(this);
  lStatus->setObjectName("lStatus");
  lStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // Each label names its field.
  auto* fields = new QFormLayout;
  QLabel* lPrinter = MakeLabel(this, "lPrinter", tr("&Принтер:"));
  lPrinter->setBuddy(comboPrinter);
  QLabel* lSampleText = MakeLabel(this, "lSampleText", tr("Т&екст для пробы:"));
  lSampleText->setBuddy(editSampleText);
  fields->addRow(lPrinter, comboPrinter);
  fields->addRow(lSampleText, editSampleText);
  auto* print = new QHBoxLayout;
  print->addWidget(lStatus, 1);
  print->addWidget(bPrint, 0, Qt::AlignTop);
  auto* printing = new QVBoxLayout;
  printing->addLayout(fields);
  printing->addLayout(print);
  return printing;
}

void TfrmFinal::CreatePreview(QVBoxLayout& page) {
  lNotice = MakeNote(nullptr, "lNotice");
  lNotice->setTextFormat(Qt::PlainText);
  scrollNotice = MakeNoteArea(this, "scrollNotice", lNotice, NoticeLines);

  imageTestLine = new TTestLineView(PreviewInch());
  scrollTestLine = new QScrollArea(this);
  scrollTestLine->setObjectName("scrollTestLine");
  scrollTestLine->setBackgroundRole(QPalette::Dark);
  scrollTestLine->setWidget(imageTestLine);
  // The paper fills the view when the text is short.
  imageTestLine->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
  scrollTestLine->setWidgetResizable(true);
  // The paper's whole width, and a few of its lines; a longer text scrolls down.
  scrollTestLine->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollTestLine->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  const QSize shown =
      imageTestLine->PaperSize((ShownLines - 1) * TPrintedLine::LinePitch + Esc9Pin.Pins);
  const int frame = 2 * scrollTestLine->frameWidth();
  scrollTestLine->setFixedSize(
      shown.width() + frame + scrollTestLine->verticalScrollBar()->sizeHint().width(),
      shown.height() + frame);
  QSizePolicy keep = scrollTestLine->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  scrollTestLine->setSizePolicy(keep);

  QLabel* lLegend = MakeLabel(this, "lLegend", TTestLineView::LegendText());
  lLegend->setTextFormat(Qt::RichText);
  // What the preview says comes under it, in room kept for it, so that the
  // paper sits right under the text it shows.
  page.addWidget(scrollTestLine);
  page.addWidget(lLegend);
  page.addWidget(scrollNotice);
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
  // A file that cannot be read may be mended meanwhile: the button reads it again.
  Printable = true;
  if (ShownFont) {
    try {
      imageTestLine->SetTestLine(PrintedTestLine(*ShownFont, TestLineCodes()));
      notice = imageTestLine->NoticeText();
    } catch (const std::exception& e) {
      // A text that cannot be printed: why, over an empty line, and no button to try it.
      notice = QString::fromUtf8(e.what());
      Printable = false;
    }
  }
  scrollTestLine->setVisible(ShownFont.has_value());
  lNotice->setText(notice);
  EnablePrint();
}

std::string TfrmFinal::TestLineCodes() const {
  return SampleLine(editSampleText->text().toStdString(), ShownFont.value_or(TDownloadFont()),
                    Glyphs, Document.FirstCode(), Document.LastCode());
}

void TfrmFinal::editSampleTextChange() {
  // What was sent is no longer the line on show.
  if (!Sending) lStatus->SetPath({}, {});
  ShowPreview();
}

void TfrmFinal::keyPressEvent(QKeyEvent* event) {
  // A focused button takes Enter itself. Anywhere else (the sample text, the
  // preview) Enter presses nothing: the page has no default button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return event->accept();
  QWidget::keyPressEvent(event);
}

void TfrmFinal::bTextPrinterClick() {
  TfrmTextPrinter frmTextPrinter(Document.FileName(), Spooler(), window());
  frmTextPrinter.exec();
  // The queue it made is one to send to.
  if (frmTextPrinter.MadeQueue()) {
    setCursor(Qt::BusyCursor);
    comboPrinter->Fill(Spooler().GetPrinterList());
    unsetCursor();
  }
}

void TfrmFinal::bPrintClick() {
  lStatus->SetPath({}, {});
  // A text the printer cannot take is refused here, before anything is sent.
  const std::string codes = TestLineCodes();
  TSpooler& spooler = Spooler();
  const std::string printer = comboPrinter->Printer();
  const std::string fileName = Document.FileName();
  Sending = true;
  EnablePrint();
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
        Sending = false;
        EnablePrint();
      });
}

void TfrmFinal::EnablePrint() { bPrint->setEnabled(Printable && !Sending); }
