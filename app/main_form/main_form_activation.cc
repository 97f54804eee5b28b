// The main window's states as the hot-key road sees them: iconic or shown, active or not,
// topmost, locked; and the rules by which the hook's key state follows the activation of the
// program's own windows (the hook is quiet while they are used, except in input-field mode).
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>

#include "app/adapters/qt_text.h"
#include "app/controls/dictionary_grid.h"
#include "app/controls/qt_edit_control.h"
#include "app/main_form/main_form.h"
#include "platform/desktop.h"
#include "platform/hooks.h"
#include "platform/messages.h"

namespace app {

bool TMainForm::IsIconic() const {
  // Hidden while one of its dialogs is open, or before its first show, the window is not
  // iconic: only minimised it is.
  return isMinimized();
}

bool TMainForm::IsApplicationActive() const {
  return QApplication::activeWindow() != nullptr ||
         platform::IsOwnWindow(platform::GetForegroundWindow());
}

void TMainForm::MinimizeApplication() {
  if (!isMinimized()) {
    // Minimised, the window is no longer under the pointer: the toolkit hears so first, as a
    // window manager would tell it once the window is iconic. Otherwise, while the pointer
    // was last over the window, it asks the X server where the pointer is once for every
    // control it hides (a round trip each, about 1.5 ms for this window), and the text waits
    // for that before it is typed.
    if (QWindow* handle = windowHandle()) {
      QEvent left(QEvent::Leave);
      QCoreApplication::sendEvent(handle, &left);
    }
    showMinimized();
  }
  // The desktop tells of the change by itself as well; the target gets the focus once.
  if (!minimize_notified_) {
    minimize_notified_ = true;
    ApplicationMinimize();
  }
}

void TMainForm::RestoreApplication() {
  minimize_notified_ = false;
  showNormal();
}

void TMainForm::SetApplicationTitle(const std::string& title) {
  application_title_ = title;
  setWindowIconText(QStringFromAnsi(title));
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    if (!isMinimized()) {
      minimize_notified_ = false;
    } else if (!minimize_notified_) {
      minimize_notified_ = true;
      Guarded([this] { ApplicationMinimize(); });
    }
  } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    Guarded([this] { FormActivate(); });
  }
}

void TMainForm::ApplicationMinimize() { ReturnToTarget(); }

void TMainForm::SetTopmost(QWidget& window, bool on) {
  if (&window == this) topmost_ = on;
  // The flag goes to the window on the desktop directly: changing the widget's own flags
  // would hide it.
  if (QWindow* handle = window.windowHandle()) {
    handle->setFlag(Qt::WindowStaysOnTopHint, on);
  } else {
    window.setWindowFlag(Qt::WindowStaysOnTopHint, on);
  }
  // Off means the bottom of the stack, behind every other window.
  if (!on) window.lower();
}

bool TMainForm::IsTopmost(const QWidget& window) const {
  if (const QWindow* handle = window.windowHandle()) {
    return handle->flags().testFlag(Qt::WindowStaysOnTopHint);
  }
  return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TMainForm::FocusWindow(QWidget& widget, platform::HWND window) {
  if (ThunksLoaded) hook_.SetForegroundWindow32(window);
  platform::SetFocus(window);
  // A window kept iconic is not activated: its control takes the focus within it.
  if (!IsIconic()) {
    QWidget& top = *widget.window();
    top.activateWindow();
    // A desktop that knows only the toolkit's windows cannot focus the control's handle: it
    // is asked to focus the window around it. The toolkit's own request is not enough: it
    // carries the time of the last event the program saw, and an X server without a window
    // manager ignores it when another program took the focus after that time.
    // The desktop may hold the control's focus for it while the window is not its focus yet.
    if (top.testAttribute(Qt::WA_WState_Created)) {
      const auto top_window = static_cast<platform::HWND>(top.winId());
      if (platform::GetFocus() != top_window) platform::SetForegroundWindow(top_window);
    }
  }
  widget.setFocus();
}

platform::HWND TMainForm::ForegroundWindow() {
  return ThunksLoaded ? hook_.GetForegroundWindow32() : platform::GetFocus();
}

bool TMainForm::IsMenuCommandAllowed(const QObject* sender) const {
  // A menu shortcut pressed while the window is hidden does nothing.
  return qobject_cast<const QAction*>(sender) == nullptr || (isVisible() && !isMinimized());
}

void TMainForm::LockMainControls(bool lock) {
  if (lock == ControlsLocked) return;
  ControlsLocked = lock;
  for (QAction* menu : menuBar()->actions()) menu->setEnabled(!lock);
  Memo1->setEnabled(!lock);
  Grid->setEnabled(!lock);
  const Qt::FocusPolicy policy = lock ? Qt::NoFocus : Qt::StrongFocus;
  TypeItBtn->setFocusPolicy(policy);
  HideBtn->setFocusPolicy(policy);
}

void TMainForm::SetInputFieldMode(bool on) {
  InputFieldMode = on;
  if (on) {
    if (!IsIconic()) setWindowState(windowState() | Qt::WindowMinimized);
    // The hot key works while the program's own input fields are active.
    hook_.HookSetFSMState(hook_library::FSM_LISTEN);
  } else if (!IsIconic()) {
    setWindowState(windowState() & ~Qt::WindowMinimized);
  }
}

QWidget* TMainForm::ActiveForm() const {
  if (QWidget* active = QApplication::activeWindow()) return active;
  return last_active_form_ != nullptr ? last_active_form_.data() : const_cast<TMainForm*>(this);
}

void TMainForm::ApplicationActivate() {
  deactivation_deferred_ = false;
  platform::CurrentDesktop().ApplicationActivated();
  LockMainControls(false);
  if (hook_.HookGetFSMState() == hook_library::FSM_LISTEN) {
    hook_.HookSetFSMState(hook_library::FSM_QUIET);
  }
  if (ActiveForm() == this) SetTopmost(*this, true);
  if (InputFieldMode) {
    const bool saved_is_known =
        SavedHookState == hook_library::FSM_LISTEN || SavedHookState == hook_library::FSM_QUIET;
    hook_.HookSetFSMState(saved_is_known ? SavedHookState : hook_library::FSM_LISTEN);
  }
  Memo1Control().SetSelection(0, 0);
}

void TMainForm::ApplicationDeactivate() {
  QWidget* active = ActiveForm();
  if (!InputFieldMode) {
    if (hook_.HookGetFSMState() == hook_library::FSM_QUIET) {
      // A modal dialog of the program (the entry editor, the shortcut-key dialog) keeps the
      // hook quiet even while no window of the program has the focus: a key read by pressing
      // it is never taken as the hot key or a shortcut.
      const bool dialog_open =
          program_dialogs_open_ > 0 || QApplication::activeModalWidget() != nullptr;
      if ((active == this || IsIconic()) && !dialog_open) {
        hook_.HookSetFSMState(hook_library::FSM_LISTEN);
      } else {
        // One of the program's dialogs was in front: it stays so, and the hook quiet until
        // the dialogs have closed.
        deactivation_deferred_ = dialog_open;
        SetTopmost(*this, true);
        SetTopmost(*active, true);
      }
    }
  } else {
    SavedHookState = hook_.HookGetFSMState();
    hook_.HookSetFSMState(hook_library::FSM_QUIET);
    SetTopmost(*this, true);
    if (active != nullptr) SetTopmost(*active, true);
  }
  // The desktop has already put the newly active window at the top.
}

void TMainForm::SettleDeferredDeactivation() {
  if (!deactivation_deferred_ || InputFieldMode) return;
  if (program_dialogs_open_ > 0 || QApplication::activeModalWidget() != nullptr) return;
  deactivation_deferred_ = false;
  // The toolkit may not tell of the deactivation again: it saw the program active all along.
  if (platform::IsOwnWindow(platform::GetForegroundWindow())) return;
  if (hook_.HookGetFSMState() == hook_library::FSM_QUIET) {
    hook_.HookSetFSMState(hook_library::FSM_LISTEN);
  }
}

void TMainForm::FormActivate() {
  last_active_form_ = this;
  if (!InputFieldMode) return;
  LockMainControls(false);
  hook_.HookSetFSMState(hook_library::FSM_QUIET);
}

void TMainForm::HideBtnClick() {
  hook_.HookSetFSMState(hook_library::FSM_LISTEN);
  if (!InputFieldMode) {
    if (IsIconic()) {
      ReturnToTarget();
    } else {
      MinimizeApplication();
    }
    return;
  }
  SetInputFieldMode(true);
}

}  // namespace app
