#include "Final.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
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
  setFixedSize(302, 338);

  Label1 = new QLabel(
      "Создание шрифта завершено! Файл шрифта находится в корневом подкаталоге программы.", this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(16, 16, 273, 33);
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setGeometry(16, 56, 273, 9);
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setFrameRect(QRect(0, 0, 273, 2));

  bOk = new QPushButton("Завершить", this);
  bOk->setObjectName("bOk");
  bOk->setGeometry(216, 300, 75, 25);
  bPrint = new QPushButton("Напечатать пробную строку", this);
  bPrint->setObjectName("bPrint");
  bPrint->setGeometry(96, 104, 193, 25);
  Button1 = new QPushButton("<< Назад", this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(128, 300, 75, 25);
  setTabOrder(bOk, bPrint);
  setTabOrder(bPrint, Button1);

  connect(bOk, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(Button1, &QPushButton::clicked, this, [this] { done(mrNo); });
  connect(bPrint, &QPushButton::clicked, this,
          [this] { RunHandler(Guard, [this] { bPrintClick(); }); });

  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void TfrmFinal::reject() { done(mrCancel); }

void TfrmFinal::showEvent(QShowEvent* event) {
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
