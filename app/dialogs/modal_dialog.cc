#include "app/dialogs/modal_dialog.h"

#include <QEventLoop>
#include <utility>

#include "platform/exceptions.h"

namespace app {

TModalDialog::TModalDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {}

int TModalDialog::Execute() {
  error_ = nullptr;
  setResult(0);
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  const QMetaObject::Connection closed =
      connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
  show();
  raise();
  activateWindow();
  loop.exec(QEventLoop::DialogExec);
  disconnect(closed);
  hide();
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  return result();
}

void TModalDialog::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const platform::EAbort&) {
  } catch (...) {
    error_ = std::current_exception();
    done(0);
  }
}

HiddenWhileChildDialog::HiddenWhileChildDialog(QDialog& dialog)
    : dialog_(dialog), was_visible_(dialog.isVisible()) {
  if (was_visible_) dialog_.hide();
}

HiddenWhileChildDialog::~HiddenWhileChildDialog() {
  if (!was_visible_) return;
  dialog_.show();
  dialog_.raise();
  dialog_.activateWindow();
}

}  // namespace app
