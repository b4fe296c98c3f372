#include "Final.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "RawPrinting.h"

namespace {

std::string ReadWholeFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    throw EFOpenError("Не удается открыть файл \"" + fileName + "\": " + std::strerror(errno));
  }
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw EFOpenError("Не удается прочитать файл \"" + fileName + "\"");
  return bytes;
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
  setTabOrder(bOk, bPrint);
  setTabOrder(bPrint, Button1);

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
  // A zero-width space after each slash lets a long path wrap between folders.
  QString path = QFileInfo(QString::fromStdString(Source.TestPrintFileName())).absoluteFilePath();
  path.replace('/', QStringLiteral("/\u200B"));
  Label1->setText("Создание шрифта завершено! Файл шрифта сохранён как " + path);
}

void TfrmFinal::reject() { done(mrCancel); }

void TfrmFinal::showEvent(QShowEvent* event) {
  ShowSavedFile();
  // Take the new text's size before the dialog centres itself.
  layout()->activate();
  QDialog::showEvent(event);
  // Start on Finish (the first control) every time the page is shown.
  bOk->setFocus(Qt::OtherFocusReason);
}

void TfrmFinal::keyPressEvent(QKeyEvent* event) {
  // Esc finishes, as the Finish button does; there is no default button for Enter.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    bOk->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TfrmFinal::bPrintClick() {
  std::string data = ReadWholeFile(Source.TestPrintFileName());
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
