#include "app/dialogs/next_key_dlg.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "app/adapters/qt_key_codes.h"
#include "app/adapters/qt_screen.h"

namespace app {
namespace {

constexpr std::uint8_t kVkF3 = 0x72;

}  // namespace

TNextKeyDlg::TNextKeyDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      memo_(new QPlainTextEdit(this)),
      cancel_btn_(
          new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this)) {
  setWindowTitle("Next Key Typed");
  setFixedSize(kClientWidth, kClientHeight);
  memo_->setObjectName("Memo1");
  memo_->setReadOnly(true);
  memo_->setFrameShape(QFrame::NoFrame);
  memo_->setFocusPolicy(Qt::NoFocus);
  memo_->setPlainText("\n  The next key typed will be the \n  key assigned to the shortcut");
  memo_->setGeometry(8, 4, 201, 52);
  cancel_btn_->setObjectName("CancelBtn");
  cancel_btn_->setGeometry(70, 62, 77, 27);
  // A key is never the button's: Space or Enter on it would cancel.
  cancel_btn_->setFocusPolicy(Qt::NoFocus);
  cancel_btn_->setAutoDefault(false);
  connect(cancel_btn_, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  setFocusPolicy(Qt::StrongFocus);
  installEventFilter(this);
  CenterOnScreen(*this);
}

bool TNextKeyDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // No menu or button shortcut takes a key from this dialog.
    event->accept();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TNextKeyDlg::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  return QDialog::event(event);
}

void TNextKeyDlg::keyPressEvent(QKeyEvent* event) {
  FormKeyDown(*event);
  event->accept();
}

void TNextKeyDlg::keyReleaseEvent(QKeyEvent* event) {
  if (!FormKeyUp(*event)) QDialog::keyReleaseEvent(event);
}

bool TNextKeyDlg::FormKeyDown(QKeyEvent& /*event*/) {
  key_down_seen_ = true;
  return true;
}

bool TNextKeyDlg::FormKeyUp(QKeyEvent& event) {
  // The release of a key held down repeats with the repeat; only the last one counts.
  if (event.isAutoRepeat()) return true;
  const std::uint8_t vk = VirtualKeyOfEvent(event);
  // The release of the key that opened the dialog belongs to that key; F3 is the exception.
  if (!key_down_seen_ && vk != kVkF3) return false;
  if (vk == 0 || engine::KeyCodeToText(vk).empty()) return false;
  result_code_ = KeyCodeOfEvent(event);
  event.accept();
  done(QDialog::Accepted);
  return true;
}

void TNextKeyDlg::CancelBtnClick() {
  result_code_ = 0;
  done(QDialog::Rejected);
}

void TNextKeyDlg::reject() { CancelBtnClick(); }

engine::KeyCode ReadNextKey(QWidget* parent) {
  TNextKeyDlg dialog(parent);
  dialog.exec();
  return dialog.ResultCode();
}

}  // namespace app
