#pragma once

#include <QComboBox>
#include <string>

#include "Spooler.h"

// The printer to send to: every destination and instance the print service
// knows, the default marked. The user's last choice is remembered and
// preselected while it exists; otherwise the default is.
class TPrinterCombo : public QComboBox {
  Q_OBJECT

 public:
  explicit TPrinterCombo(QWidget* parent = nullptr);

  // Lists the printers anew.
  void Fill(const TPrinterList& list);
  // The chosen printer's name; empty when there is none to choose.
  std::string Printer() const;

  // The printer last chosen, from the user's settings (~/.config/dotfont).
  static QString RememberedPrinter();

 private:
  void comboPrinterActivated(int index);
};
