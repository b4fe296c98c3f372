#include <memory>

#include "Application.h"
#include "FileName.h"
#include "Final.h"
#include "LazySpooler.h"
#include "Symbol.h"

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  TLazySpooler spooler;

  TfrmFileName frmFileName(TApplication::RunGuarded);
  // The user sees the setup page first: the other pages wait for the first pass.
  std::unique_ptr<TfrmSymbol> frmSymbol;
  std::unique_ptr<TfrmFinal> frmFinal;
  frmFileName.SetPages(
      [&]() -> TfrmSymbol& {
        frmSymbol = std::make_unique<TfrmSymbol>(TApplication::RunGuarded);
        return *frmSymbol;
      },
      [&]() -> TfrmFinal& {
        frmFinal = std::make_unique<TfrmFinal>(frmFileName, spooler, TApplication::RunGuarded);
        return *frmFinal;
      });
  QObject::connect(&frmFileName, &TfrmFileName::Closed, &app, &QCoreApplication::quit);

  frmFileName.show();
  // dotfont [FILE]: open a download file, as when the desktop opens one with the program.
  if (const QStringList args = QApplication::arguments(); args.size() > 1) {
    TApplication::RunGuarded([&] { frmFileName.OpenFontFile(args.at(1).toStdString()); });
  }
  // Drawings of a run that died are offered back; this run's are kept from now on.
  TApplication::RunGuarded([&] { frmFileName.KeepRecoveryCopies(TRecoveryKeeper::UserFolder()); });
  return app.exec();
}
