#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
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

// The button of a message box with this text; fails the test when there is none.
inline QPushButton* ButtonOf(QMessageBox* box, const QString& text) {
  for (QAbstractButton* b : box->buttons()) {
    if (b->text() == text) return qobject_cast<QPushButton*>(b);
  }
  ADD_FAILURE() << "no button " << text.toStdString();
  return nullptr;
}

// A step that presses the message box's button with this text, keeping the
// box's text in `text` if given.
inline std::function<void(QMessageBox*)> Answer(const QString& button, QString* text = nullptr) {
  return [button, text](QMessageBox* box) {
    if (text != nullptr) *text = box->text();
    if (QPushButton* b = ButtonOf(box, button)) {
      b->click();
    } else {
      box->reject();
    }
  };
}

// A step that accepts a message box, keeping its text in `text`.
inline std::function<void(QMessageBox*)> Accept(QString* text) {
  return [text](QMessageBox* box) {
    *text = box->text();
    box->accept();
  };
}

// Runs `act`; returns the text of the message box it showed, if any.
inline QString MessageShownBy(const std::function<void()>& act) {
  QString message;
  TModalScript boxes;
  boxes.When<QMessageBox>(Accept(&message));
  act();
  boxes.Clear();
  return message;
}
