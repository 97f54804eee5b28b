// Driving the modal boxes that the code under test opens and runs with exec(): the script
// watches the event loop of the open box and runs its steps on it, one per turn. A box that is
// still open after the last step is closed (answering -1) and fails the test, so that a fault
// never leaves a test waiting.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "app/adapters/qt_text.h"
#include "app/dialogs/message_form.h"

namespace app::test_support {

class ModalBoxScript {
 public:
  using Step = std::function<void(QDialog& box)>;

  explicit ModalBoxScript(std::vector<Step> steps) : steps_(std::move(steps)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start();
  }
  ~ModalBoxScript() {
    timer_.stop();
    if (!steps_.empty() && next_ == 0) ADD_FAILURE() << "no modal box was opened";
  }
  ModalBoxScript(const ModalBoxScript&) = delete;
  ModalBoxScript& operator=(const ModalBoxScript&) = delete;

  std::size_t steps_run() const { return next_; }

 private:
  void Tick() {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    if (next_ == steps_.size()) {
      ADD_FAILURE() << "the box is still open after the last step";
      box->done(-1);
      return;
    }
    steps_[next_++](*box);
  }

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  QTimer timer_;
};

// Keys go where the user's keys would: to the box's focused control.
inline void PressKey(QDialog& box, Qt::Key key) {
  QWidget* target = box.focusWidget() != nullptr ? box.focusWidget() : &box;
  QTest::keyClick(target, key);
}

// What a message box showed.
struct ShownMessage {
  std::string title;  // Windows-1252
  std::string text;
  MessageIcon icon = MessageIcon::kNone;
};

// Runs the action; every message box it opens is recorded and answered with OK.
inline std::vector<ShownMessage> CaptureMessageBoxes(const std::function<void()>& action) {
  std::vector<ShownMessage> shown;
  QTimer timer;
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [&shown] {
    auto* box = qobject_cast<MessageForm*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    shown.push_back(
        {AnsiFromQString(box->windowTitle()), AnsiFromQString(box->text()), box->icon()});
    box->done(mrOk);
  });
  timer.start();
  action();
  return shown;
}

}  // namespace app::test_support
