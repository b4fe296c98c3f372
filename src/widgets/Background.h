#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <optional>

#include "Guard.h"

// Runs `work` on a thread of the pool, so that the window stays usable while
// the print service takes its time; then, on the GUI thread, `after` and
// `done` with the result, or the failure shown as a handler's would be.
// Nothing is called back once `context` is gone. The program waits for the
// pool before it ends (WaitForBackgroundWork).
template <typename TResult>
void RunInBackground(QObject* context, std::function<TResult()> work,
                     std::function<void(const TResult&)> done, std::function<void()> after = {}) {
  const QPointer<QObject> alive(context);
  QThreadPool::globalInstance()->start([alive, work, done, after] {
    std::optional<TResult> result;
    std::exception_ptr failure;
    try {
      result = work();
    } catch (...) {
      failure = std::current_exception();
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive, result, failure, done, after] {
          if (alive == nullptr) return;
          if (after) after();
          RunGuarded([&] {
            if (failure) std::rethrow_exception(failure);
            done(*result);
          });
        },
        Qt::QueuedConnection);
  });
}

// Waits for the work started in the background: what it uses (the spooler)
// must outlive it.
inline void WaitForBackgroundWork() { QThreadPool::globalInstance()->waitForDone(); }
