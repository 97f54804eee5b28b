// The next-key dialog: waits for the next key the user types and answers it as a KeyCode, with
// the modifiers held when the key was released. Every key is the dialog's, Enter and Escape
// included; only its Cancel button cancels.
#pragma once

#include <QDialog>

#include "engine/key_names.h"

class QKeyEvent;
class QPlainTextEdit;
class QPushButton;

namespace app {

class TNextKeyDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 217;
  static constexpr int kClientHeight = 98;

  explicit TNextKeyDlg(QWidget* parent = nullptr);

  QPushButton* CancelBtn() const { return cancel_btn_; }
  // The key typed; 0 until one was, and after Cancel.
  engine::KeyCode ResultCode() const { return result_code_; }

  // The form sees every key before its controls do.
  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // The window's close: as Cancel.
  void reject() override;

 private:
  // True when the key event was taken.
  bool FormKeyDown(QKeyEvent& event);
  bool FormKeyUp(QKeyEvent& event);
  void CancelBtnClick();

  QPlainTextEdit* memo_;
  QPushButton* cancel_btn_;
  bool key_down_seen_ = false;
  engine::KeyCode result_code_ = 0;
};

// The key the user types next, or 0 when the dialog was cancelled.
engine::KeyCode ReadNextKey(QWidget* parent = nullptr);

}  // namespace app
