#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <functional>

// Answers the modal dialogs that the test's steps open, in order: when a
// modal window is shown, the first answer waiting is given to it once the
// window's own event loop runs. A modal window that no answer waits for, or
// one of another type, fails the test and is closed, so nothing hangs. At the
// end the window that was active before gets the activation back, as a window
// manager gives it back once a dialog closes.
class TModalAnswers : public QObject {
 public:
  TModalAnswers() { qApp->installEventFilter(this); }
  ~TModalAnswers() override {
    qApp->removeEventFilter(this);
    EXPECT_TRUE(Answers.empty()) << Answers.size() << " answers were never asked for";
    if (Previous != nullptr && Previous->isVisible()) {
      Previous->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(Previous));
    }
  }

  template <typename TWindow>
  TModalAnswers& When(std::function<void(TWindow*)> action) {
    Answers.push_back([action](QWidget* window) {
      auto* typed = qobject_cast<TWindow*>(window);
      if (typed == nullptr) return false;
      action(typed);
      return true;
    });
    return *this;
  }

  // Forgets the answers still waiting: what they waited for did not come.
  void Clear() { Answers.clear(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !window->isModal()) return false;
    if (Previous == nullptr) Previous = QApplication::activeWindow();
    QPointer<QWidget> shown(window);
    QMetaObject::invokeMethod(
        this, [this, shown] { Answer(shown); }, Qt::QueuedConnection);
    return false;
  }

 private:
  void Answer(QWidget* window) {
    if (window == nullptr || !window->isVisible()) return;
    if (!Answers.empty()) {
      const auto answer = Answers.front();
      Answers.pop_front();
      if (answer(window)) return;
      ADD_FAILURE() << "a " << window->metaObject()->className() << " came first";
    } else {
      ADD_FAILURE() << "no answer for a " << window->metaObject()->className();
    }
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
      dialog->reject();
    } else {
      window->close();
    }
  }

  std::deque<std::function<bool(QWidget*)>> Answers;
  QPointer<QWidget> Previous;
};

// The button of a message box with this text; fails the test when there is none.
inline QPushButton* ButtonOf(QMessageBox* box, const QString& text) {
  for (QAbstractButton* b : box->buttons()) {
    if (b->text() == text) return qobject_cast<QPushButton*>(b);
  }
  ADD_FAILURE() << "no button " << text.toStdString();
  return nullptr;
}

// An answer that presses the message box's button with this text, keeping the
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

// An answer that accepts a message box, keeping its text in `text`.
inline std::function<void(QMessageBox*)> Accept(QString* text) {
  return [text](QMessageBox* box) {
    *text = box->text();
    box->accept();
  };
}

// Runs `act`; returns the text of the message box it showed, if any.
inline QString MessageShownBy(const std::function<void()>& act) {
  QString message;
  TModalAnswers boxes;
  boxes.When<QMessageBox>(Accept(&message));
  act();
  boxes.Clear();
  return message;
}
