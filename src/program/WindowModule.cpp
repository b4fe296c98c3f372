// The entry points of the dotfont-window module, and the note of the build it belongs to.
#include "WindowModule.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Application.h"
#include "Background.h"
#include "CommandLine.h"
#include "FontDots.h"
#include "Guard.h"
#include "Language.h"
#include "ModuleLoader.h"
#include "Options.h"
#include "RecoveryKeeper.h"
#include "SpoolerLoader.h"
#include "Wizard.h"

DOTFONT_MODULE_BUILD_NOTE;

namespace {

bool HaveDisplay() {
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
         std::getenv("QT_QPA_PLATFORM") != nullptr;
}

// Why there is no window, and what runs without one.
std::string NoWindow(const QString& reason) {
  return ("dotfont: " + reason + " " +
          QCoreApplication::translate("CommandLine",
                                      "Без дисплея работают %1; их описывает dotfont --help.")
              .arg(TOptions::Runs()))
      .toStdString();
}

// Qt ends a program whose display it cannot reach with an abort and advice to
// reinstall; this one says what happened instead.
void DisplayUnreachable(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return;
  }
  const char* display = std::getenv("DISPLAY");
  std::fprintf(stderr, "%s\n",
               NoWindow(QCoreApplication::translate(
                            "CommandLine", "окно мастера не открылось: нет связи с дисплеем %1.")
                            .arg(display != nullptr ? display : std::getenv("WAYLAND_DISPLAY")))
                   .c_str());
  std::_Exit(1);
}

}  // namespace

extern "C" int DotfontRunWindow(int argc, char** argv) {
  if (!HaveDisplay()) {
    // As from ssh or cron: said in the user's language, without a GUI.
    QCoreApplication core(argc, argv);
    UseSystemLanguage();
    std::fprintf(stderr, "%s\n",
                 NoWindow(QCoreApplication::translate(
                              "CommandLine",
                              "окну мастера нужен дисплей, а переменные DISPLAY и WAYLAND_DISPLAY "
                              "не заданы."))
                     .c_str());
    return 1;
  }
  const QtMessageHandler qtMessages = qInstallMessageHandler(DisplayUnreachable);
  TApplication app(argc, argv);
  qInstallMessageHandler(qtMessages);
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

extern "C" int DotfontRunWithFonts(int argc, char** argv) {
  // Qt's fonts need a GUI application: offscreen when there is no display.
  const bool display =
      std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
  if (!display && std::getenv("QT_QPA_PLATFORM") == nullptr) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  // The command line says what went wrong itself; Qt's warnings (such as a
  // session without XDG_RUNTIME_DIR, from ssh or cron) are no output of it.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  QGuiApplication app(argc, argv);
  return RunCommandLine(argc, argv, InstalledFontDots);
}
