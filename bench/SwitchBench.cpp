// Times the drawing page's switch from one code to another on a 32..255
// range, in the program's window under the script's X server:
// - paced: from PgDn, or a click in the overview, to the moment the new
//   character has been painted;
// - queued: KEYS PgDn presses sent at once through the X server (xdotool),
//   the time from one switch to the next while they are worked off, and
//   whether every one of them was handled.
//
//   switch_bench [SWITCHES of each paced kind, default 100] [KEYS, default 1000]
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Application.h"
#include "Symbol.h"
#include "SymbolOverview.h"
#include "Wizard.h"

namespace {

void Print(const char* what, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  std::printf("%-34s %7.2f ms %7.2f ms %7.2f ms\n", what, ms[ms.size() / 2],
              ms[ms.size() * 95 / 100], ms.back());
}

// Drives the window once its drawing page is painted, and takes the times.
class TSwitcher : public QObject {
 public:
  TSwitcher(TfrmWizard& window, int switches, int keys)
      : Window(window),
        Page(*window.findChild<TfrmSymbol*>("frmSymbol")),
        Grid(*Page.findChild<QWidget*>("imageSymbol")),
        List(*Page.findChild<TSymbolOverview*>("listSymbols")),
        Switches(switches),
        Keys(keys) {
    Grid.installEventFilter(this);
    connect(&Page, &TfrmSymbol::CodeChosen, this, [this] { Chosen(); });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    if (Pending) {
      Pending = false;
      // After this paint and the rest of the window's.
      QTimer::singleShot(0, this, [this] { Painted(); });
    } else if (!Started) {
      Started = true;
      QTimer::singleShot(50, this, [this] { Next(); });
    }
    return false;
  }

 private:
  // The code the overview marks: the one shown.
  int Current() const { return List.FirstCode() + List.currentRow(); }

  void Painted() {
    const double ms = Clock.nsecsElapsed() / 1e6;
    (KeyMs.size() < static_cast<std::size_t>(Switches) ? KeyMs : ClickMs).push_back(ms);
    // Let the window system catch up, as a user's next key would.
    QTimer::singleShot(5, this, [this] { Next(); });
  }

  void Next() {
    const int code = Current();
    if (static_cast<int>(KeyMs.size()) < Switches) {
      Pending = true;
      Clock.start();
      QTest::keyClick(Window.focusWidget(),
                      code == List.LastCode() ? Qt::Key_Home : Qt::Key_PageDown,
                      code == List.LastCode() ? Qt::ControlModifier : Qt::NoModifier);
      return;
    }
    if (static_cast<int>(ClickMs.size()) < Switches) {
      const int target = List.FirstCode() + (code - List.FirstCode() + 37) % List.count();
      List.scrollToItem(List.item(target - List.FirstCode()));
      QApplication::processEvents();
      Pending = true;
      Clock.start();
      QTest::mouseClick(List.viewport(), Qt::LeftButton, Qt::NoModifier,
                        List.visualItemRect(List.item(target - List.FirstCode())).center());
      return;
    }
    Queue();
  }

  // Back to the first code, then every key at once from outside the program.
  void Queue() {
    QTest::keyClick(Window.focusWidget(), Qt::Key_Home, Qt::ControlModifier);
    QApplication::processEvents();
    Queued = true;
    QStringList args{"key", "--delay", "0"};
    for (int i = 0; i < Keys; ++i) args << "Next";
    Clock.start();
    QProcess::startDetached("xdotool", args);
    Expected = std::min(List.LastCode(), List.FirstCode() + Keys);
    QTimer::singleShot(30000, this, [this] { Report(); });
  }

  void Chosen() {
    if (!Queued) return;
    const double ms = Clock.nsecsElapsed() / 1e6;
    QueuedMs.push_back(ms - Last);
    Last = ms;
    // The last code takes no more PgDn: the keys after it change nothing.
    if (Current() + 1 >= Expected) QTimer::singleShot(1000, this, [this] { Report(); });
  }

  void Report() {
    if (Reported) return;
    Reported = true;
    std::printf("switches on 32..255; the paced ones to the repainted page\n");
    std::printf("%-34s %10s %10s %10s\n", "", "median", "95th", "worst");
    Print("PgDn, paced", KeyMs);
    Print("click in the overview, paced", ClickMs);
    // The first interval includes starting xdotool.
    if (!QueuedMs.empty()) QueuedMs.erase(QueuedMs.begin());
    Print("PgDn, queued, one after another", QueuedMs);
    const int reached = Current();
    std::printf("%d PgDn sent at once from %d: code %d reached, %d expected: %s\n", Keys,
                List.FirstCode(), reached, Expected,
                reached == Expected ? "every key handled" : "KEYS LOST");
    std::fflush(stdout);
    std::_Exit(reached == Expected ? 0 : 1);
  }

  TfrmWizard& Window;
  TfrmSymbol& Page;
  QWidget& Grid;
  TSymbolOverview& List;
  int Switches;
  int Keys;
  QElapsedTimer Clock;
  bool Pending = false;
  bool Started = false;
  bool Queued = false;
  bool Reported = false;
  int Expected = 0;
  double Last = 0;
  std::vector<double> KeyMs, ClickMs, QueuedMs;
};

}  // namespace

int main(int argc, char** argv) {
  const int switches = argc > 1 ? std::atoi(argv[1]) : 100;
  const int keys = argc > 2 ? std::atoi(argv[2]) : 1000;
  if (switches < 1 || keys < 1) {
    std::fprintf(stderr, "usage: %s [SWITCHES] [KEYS]\n", argv[0]);
    return 2;
  }
  TApplication app(argc, argv);
  QTemporaryDir dir;
  TSpooler* none = nullptr;
  TfrmWizard window([&]() -> TSpooler& { return *none; });
  window.findChild<QLineEdit*>("editFileName")->setText(dir.filePath("bench.fnt"));
  window.findChild<QSpinBox*>("seditFirstCode")->setValue(32);
  window.findChild<QSpinBox*>("seditLastCode")->setValue(255);
  window.show();
  window.activateWindow();
  // On to the drawing page, which is built now; it paints once the loop runs.
  window.findChild<QPushButton*>("bOk")->click();
  TSwitcher switcher(window, switches, keys);
  return app.exec();
}
