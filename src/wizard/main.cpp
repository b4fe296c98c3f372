#include <memory>

#include "Application.h"
#include "Background.h"
#include "CommandLine.h"
#include "Guard.h"
#include "RecoveryKeeper.h"
#include "SpoolerLoader.h"
#include "Wizard.h"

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

  TfrmWizard frmWizard(cupsSpooler);
  QObject::connect(&frmWizard, &TfrmWizard::Closed, &app, &QCoreApplication::quit);
  frmWizard.show();
  // dotfont [FILE]: open a download file, as when the desktop opens one with the program.
  // The name's bytes come from argv (Qt has taken its own options out): a name
  // that is no UTF-8 would not survive arguments().
  if (argc > 1) RunGuarded([&] { frmWizard.OpenFontFile(argv[1]); });
  // Drawings of a run that died are offered back; this run's are kept from now on.
  bool restored = false;
  RunGuarded([&] { restored = frmWizard.KeepRecoveryCopies(TRecoveryKeeper::UserFolder()); });
  // Otherwise the work goes on where it stopped: with the last font.
  if (argc <= 1 && !restored) RunGuarded([&] { frmWizard.OpenLastFont(); });
  const int status = app.exec();
  // A test print may still be on its way; the spooler must outlive it.
  WaitForBackgroundWork();
  return status;
}
