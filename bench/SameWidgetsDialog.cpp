// A second floor: the setup page's widgets and texts in a plain Qt dialog,
// nothing behind them, its group box drawn as the page draws it. Against it,
// the start-up figures show what dotfont's own work costs, apart from what
// painting that page costs any Qt program.
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "GroupBox.h"

// Builds the dialog from the top down. Widgets made without a parent pass to the widget their
// layout belongs to, so none is deleted by hand. The dialog is declared after app and so destroyed
// before it, as Qt needs for widgets.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle("Подготовка к созданию шрифта");
  auto* page = new QVBoxLayout(&dialog);
  page->setSizeConstraint(QLayout::SetFixedSize);
  auto* intro = new QLabel(
      "Введите имя файла для сохранения создаваемого шрифта, коды первого и последнего "
      "символов и нажмите кнопку <Далее>:");
  intro->setWordWrap(true);
  page->addWidget(intro);
  auto* bevel = new QFrame;
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  page->addWidget(bevel);
  page->addWidget(new QLabel("Имя файла:"));
  page->addWidget(new QLineEdit("MyFont.fnt"));
  auto* codes = new QGridLayout;
  codes->addWidget(new QLabel("Код 1-го символа:"), 0, 0);
  codes->addWidget(new QLabel("Код посл. символа:"), 0, 1);
  for (int column = 0; column < 2; ++column) {
    auto* code = new QSpinBox;
    // The range has to come before the value: a new spin box runs 0..99 and would cut 128 and 255
    // down to 99.
    code->setRange(32, 255);
    code->setValue(column == 0 ? 128 : 255);
    codes->addWidget(code, 1, column);
  }
  page->addLayout(codes);
  page->addSpacing(page->spacing() + dialog.fontMetrics().lineSpacing());
  auto* box = new TGroupBox("Команды в заголовке файла");
  auto* boxes = new QGridLayout(box);
  const char* commands[] = {"select draft mode", "copy ROM to RAM", "select user-defined set",
                            "enable printing codes 128 - 159", "define user-defined character"};
  // Grid row of each check box: the first two share row 0 in columns 0 and 1, the third stands in
  // row 1, and the last two span both columns of rows 2 and 3.
  const int rows[] = {0, 0, 1, 2, 3};
  for (int i = 0; i < 5; ++i) {
    auto* check = new QCheckBox(commands[i]);
    check->setChecked(true);
    boxes->addWidget(check, rows[i], i == 1 ? 1 : 0, 1, i >= 3 ? 2 : 1);
  }
  page->addWidget(box);
  page->addStretch();
  auto* buttons = new QHBoxLayout;
  // These three only take up their place; no signal of theirs is connected.
  for (const char* text : {"Открыть…", "Из шрифта…", "Отправить…"})
    buttons->addWidget(new QPushButton(text));
  buttons->addStretch();
  auto* exit = new QPushButton("Выход");
  auto* next = new QPushButton("Далее >>");
  next->setDefault(true);
  buttons->addWidget(exit);
  buttons->addWidget(next);
  page->addLayout(buttons);
  // Either button hides the program's only window, and that ends app.exec().
  QObject::connect(exit, &QPushButton::clicked, &dialog, &QDialog::reject);
  QObject::connect(next, &QPushButton::clicked, &dialog, &QDialog::accept);
  dialog.show();
  return app.exec();
}
