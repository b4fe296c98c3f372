/*
 * Turns failures into message boxes: ShowCaughtException rethrows the exception in flight to learn
 * its type, then passes its text to ShowErrorMessage.
 */
#include "Guard.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

void ShowErrorMessage(const QString& message) {
  QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), message);
}

void ShowCaughtException() {
  try {
    throw;
  } catch (const std::exception& e) {
    ShowErrorMessage(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowErrorMessage(QCoreApplication::translate("Application", "Неизвестная ошибка"));
  }
}
