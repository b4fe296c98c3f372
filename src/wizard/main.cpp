#include "Application.h"
#include "CupsSpooler.h"
#include "FileName.h"
#include "Final.h"
#include "Symbol.h"

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  TCupsSpooler spooler;

  TfrmFileName frmFileName(TApplication::RunGuarded);
  TfrmSymbol frmSymbol(TApplication::RunGuarded);
  TfrmFinal frmFinal(frmFileName, spooler, TApplication::RunGuarded);
  frmFileName.SetPages(frmSymbol, frmFinal);
  QObject::connect(&frmFileName, &TfrmFileName::Closed, &app, &QCoreApplication::quit);

  frmFileName.show();
  // dotfont [FILE]: open a download file, as when the desktop opens one with the program.
  if (const QStringList args = QApplication::arguments(); args.size() > 1) {
    TApplication::RunGuarded([&] { frmFileName.OpenFontFile(args.at(1).toStdString()); });
  }
  return app.exec();
}
