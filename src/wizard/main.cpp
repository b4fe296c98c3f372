#include <memory>

#include "Application.h"
#include "CommandLine.h"
#include "FileName.h"
#include "Final.h"
#include "SpoolerLoader.h"
#include "Symbol.h"

int main(int argc, char** argv) {
  // Sending from a script or a udev rule: no display, so no GUI application.
  if (IsCommandLineRun(argc, argv)) return RunCommandLine(argc, argv);

  TApplication app(argc, argv);
  UseSystemLanguage();
  // Loaded with the first print.
  std::unique_ptr<TSpooler> spooler;
  auto cupsSpooler = [&spooler]() -> TSpooler& {
    if (spooler == nullptr) spooler = LoadCupsSpooler();
    return *spooler;
  };

  TfrmFileName frmFileName(TApplication::RunGuarded);
  frmFileName.SetSpooler(cupsSpooler);
  // The user sees the setup page first: the other pages wait for the first pass.
  std::unique_ptr<TfrmSymbol> frmSymbol;
  std::unique_ptr<TfrmFinal> frmFinal;
  frmFileName.SetPages(
      [&]() -> TfrmSymbol& {
        frmSymbol = std::make_unique<TfrmSymbol>(TApplication::RunGuarded);
        return *frmSymbol;
      },
      [&]() -> TfrmFinal& {
        frmFinal = std::make_unique<TfrmFinal>(frmFileName, cupsSpooler, TApplication::RunGuarded);
        return *frmFinal;
      });
  QObject::connect(&frmFileName, &TfrmFileName::Closed, &app, &QCoreApplication::quit);

  frmFileName.show();
  // dotfont [FILE]: open a download file, as when the desktop opens one with the program.
  // The name's bytes come from argv (Qt has taken its own options out): a name
  // that is no UTF-8 would not survive arguments().
  if (argc > 1) {
    TApplication::RunGuarded([&] { frmFileName.OpenFontFile(argv[1]); });
  }
  // Drawings of a run that died are offered back; this run's are kept from now on.
  TApplication::RunGuarded([&] { frmFileName.KeepRecoveryCopies(TRecoveryKeeper::UserFolder()); });
  return app.exec();
}
