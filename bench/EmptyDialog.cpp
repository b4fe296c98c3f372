// The floor for start-up: a Qt Widgets program that shows one fixed-size
// dialog with a label and two buttons, and nothing else.
#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle("Пустой диалог");
  auto* label = new QLabel("Введите имя файла и нажмите кнопку <Далее>:", &dialog);
  auto* bExit = new QPushButton("Выход", &dialog);
  auto* bOk = new QPushButton("Далее >>", &dialog);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bExit);
  buttons->addWidget(bOk);
  auto* page = new QVBoxLayout(&dialog);
  page->setSizeConstraint(QLayout::SetFixedSize);
  page->addWidget(label);
  page->addLayout(buttons);
  QObject::connect(bExit, &QPushButton::clicked, &dialog, &QDialog::reject);
  QObject::connect(bOk, &QPushButton::clicked, &dialog, &QDialog::accept);
  dialog.show();
  return app.exec();
}
