/*
 * Fills a combo box with printer entries, keeping each printer's name as item data, and saves the
 * user's pick in the settings for the next fill.
 */
#include "PrinterCombo.h"

#include "SendFont.h"
#include "Settings.h"

namespace {

const char* const PrinterKey = "Printer/Last";

}  // namespace

TPrinterCombo::TPrinterCombo(QWidget* parent) : QComboBox(parent) {
  setObjectName("comboPrinter");
  setPlaceholderText(tr("Нет принтеров"));
  setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // Emitted only for the user's own choice, so setCurrentIndex in Fill does not overwrite the
  // remembered printer.
  connect(this, &QComboBox::activated, this, &TPrinterCombo::comboPrinterActivated);
}

void TPrinterCombo::Fill(const TPrinterList& list) {
  clear();
  for (std::size_t i = 0; i < list.Printers.size(); ++i) {
    addItem(QString::fromStdString(PrinterEntry(list, i)),
            QString::fromStdString(list.Printers[i]));
  }
  int chosen = findData(RememberedPrinter());
  if (chosen < 0) chosen = list.PrinterIndex;
  // With neither a remembered nor a default printer the first entry is taken, 0; an empty list
  // selects nothing.
  if (chosen < 0 && count() > 0) chosen = 0;
  setCurrentIndex(chosen);
}

std::string TPrinterCombo::Printer() const { return currentData().toString().toStdString(); }

QString TPrinterCombo::RememberedPrinter() { return UserSettings().value(PrinterKey).toString(); }

void TPrinterCombo::comboPrinterActivated(int index) {
  UserSettings().setValue(PrinterKey, itemData(index));
}
