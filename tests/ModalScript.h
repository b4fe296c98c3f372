#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

// Drives nested modal loops: each step waits until a widget of its type is the
// active modal window, then acts on it. A step that waits too long fails the
// test and closes every modal window so that the loops unwind.
class TModalScript {
 public:
  TModalScript() {
    Timer.setInterval(2);
    QObject::connect(&Timer, &QTimer::timeout, [this] { Poll(); });
    Timer.start();
    Waited.start();
  }
  ~TModalScript() { EXPECT_TRUE(Steps.empty()) << Steps.size() << " steps never ran"; }

  template <typename TPage>
  TModalScript& When(std::function<void(TPage*)> action) {
    Steps.push_back([action](QWidget* modal) {
      auto* page = qobject_cast<TPage*>(modal);
      if (page == nullptr || !page->isVisible()) return false;
      action(page);
      return true;
    });
    return *this;
  }

  // Drops the steps still waiting: what they waited for did not come.
  void Clear() { Steps.clear(); }

 private:
  void Poll() {
    if (Aborting) {
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
      return;
    }
    if (Steps.empty()) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && Steps.front()(modal)) {
      Steps.pop_front();
      Waited.restart();
      return;
    }
    if (Waited.elapsed() > 10000) {
      ADD_FAILURE() << "a modal step timed out; " << Steps.size() << " left";
      Steps.clear();
      Aborting = true;
    }
  }

  std::deque<std::function<bool(QWidget*)>> Steps;
  QTimer Timer;
  QElapsedTimer Waited;
  bool Aborting = false;
};
