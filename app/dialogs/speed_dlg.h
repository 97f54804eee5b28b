// The typing speed test: the user types for five seconds in the dialog's box, from the first
// key on; the characters typed, times twelve, are the speed in characters per minute. Only
// what is typed counts: the box takes no paste and no drop.
#pragma once

#include <QPlainTextEdit>
#include <QTimer>
#include <cstdint>

#include "app/dialogs/modal_dialog.h"

class QLabel;
class QPushButton;
class QStackedWidget;

namespace app {

// The speed test's typing box: it takes keys only, never text from the clipboard, the
// selection or a drop, so that the test measures the hands.
class TTypedOnlyMemo : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};

class TSpeedTestDlg : public TModalDialog {
  Q_OBJECT

 public:
  static constexpr int kTestSeconds = 5;

  // speed: the characters per minute the test starts from.
  explicit TSpeedTestDlg(std::int32_t speed, QWidget* owner = nullptr);

  // The measured speed, or the one handed in while no test has ended.
  std::int32_t MeasuredSpeed() const { return measured_speed_; }
  int SecondsLeft() const { return seconds_left_; }

  // One second of the test has passed.
  void Timer1Timer();

  QStackedWidget* Notebook1 = nullptr;
  QLabel* Label1 = nullptr;
  TTypedOnlyMemo* Memo1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Panel1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QTimer Timer1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The first key down in the box starts the test.
  void Memo1KeyDown();
  // Close before or after a test; during one it stops the test for a new start.
  void OKBtnClick();
  void StopTest();

  std::int32_t measured_speed_;
  int seconds_left_ = 0;
};

// Shows the speed test; speed takes the measured value when it is above 0.
void RunSpeedTest(std::int32_t& speed, QWidget* owner = nullptr);

}  // namespace app
