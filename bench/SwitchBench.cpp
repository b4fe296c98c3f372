// Times the drawing page's switch from one code to another on a 32..255
// range: from PgDn, or a click in the overview, to the moment the new
// character's page has been painted.
//
//   switch_bench [SWITCHES of each kind, default 100]
//
// Prints the median, the 95th percentile and the worst time of each kind.
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "Application.h"
#include "FileName.h"
#include "Symbol.h"

namespace {

// Starts one switch after another once the page is shown, and takes the
// time when the grid's paint after a switch is over.
class TSwitcher : public QObject {
 public:
  TSwitcher(TfrmSymbol& page, int switches) : Page(page), Switches(switches) {
    page.imageSymbol->installEventFilter(this);
  }

  std::vector<double> KeyMs;
  std::vector<double> ClickMs;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && Pending) {
      Pending = false;
      // After this paint and the rest of the window's.
      QTimer::singleShot(0, this, [this] { Painted(); });
    } else if (event->type() == QEvent::Paint && !Started) {
      Started = true;
      QTimer::singleShot(50, this, [this] { Next(); });
    }
    return false;
  }

 private:
  void Painted() {
    const double ms = Clock.nsecsElapsed() / 1e6;
    (KeyMs.size() < static_cast<std::size_t>(Switches) ? KeyMs : ClickMs).push_back(ms);
    // Let the window system catch up, as a user's next key would.
    QTimer::singleShot(5, this, [this] { Next(); });
  }

  void Next() {
    const int code = Page.listSymbols->CurrentCode();
    if (static_cast<int>(KeyMs.size()) < Switches) {
      Pending = true;
      Clock.start();
      if (code == Page.listSymbols->LastCode()) {
        QTest::keyClick(Page.focusWidget(), Qt::Key_Home, Qt::ControlModifier);
      } else {
        QTest::keyClick(Page.focusWidget(), Qt::Key_PageDown);
      }
      return;
    }
    if (static_cast<int>(ClickMs.size()) < Switches) {
      TSymbolOverview* list = Page.listSymbols;
      const int target = list->FirstCode() + (code - list->FirstCode() + 37) % list->count();
      list->scrollToItem(list->item(target - list->FirstCode()));
      QApplication::processEvents();
      Pending = true;
      Clock.start();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                        list->CodeRect(target).center());
      return;
    }
    Report();
  }

  static void Print(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-28s %7.2f ms %7.2f ms %7.2f ms\n", what, ms[ms.size() / 2],
                ms[ms.size() * 95 / 100], ms.back());
  }

  void Report() {
    std::printf("%d switches of each kind on 32..255, to the repainted page\n", Switches);
    std::printf("%-28s %10s %10s %10s\n", "", "median", "95th", "worst");
    Print("PgDn", KeyMs);
    Print("click in the overview", ClickMs);
    std::fflush(stdout);
    // The pass's modal loops are still running; nothing is left to save.
    std::_Exit(0);
  }

  TfrmSymbol& Page;
  int Switches;
  QElapsedTimer Clock;
  bool Pending = false;
  bool Started = false;
};

}  // namespace

int main(int argc, char** argv) {
  const int switches = argc > 1 ? std::atoi(argv[1]) : 100;
  if (switches < 1) {
    std::fprintf(stderr, "usage: %s [SWITCHES]\n", argv[0]);
    return 2;
  }
  TApplication app(argc, argv);
  QTemporaryDir dir;
  TfrmFileName setup(TApplication::RunGuarded);
  TfrmSymbol page(TApplication::RunGuarded);
  setup.SetPages([&page]() -> TfrmSymbol& { return page; },
                 []() -> TfrmFinal& { throw std::runtime_error("no final page here"); });
  setup.editFileName->setText(dir.filePath("bench.fnt"));
  setup.seditFirstCode->setValue(32);
  setup.seditLastCode->setValue(255);
  TSwitcher switcher(page, switches);
  setup.show();
  QTimer::singleShot(0, setup.bOk, &QPushButton::click);
  return app.exec();
}
