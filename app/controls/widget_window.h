// A window handle for one of the main window's controls, so that messages can be posted to it
// as to any window of the desktop: a click posted to a button presses it once the current
// message is done, a paste posted to an edit box pastes there.
#pragma once

#include <functional>

#include "platform/messages.h"

class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;

namespace app {

class WidgetWindow : public platform::WindowProcedure {
 public:
  using Handler =
      std::function<platform::LRESULT(platform::UINT, platform::WPARAM, platform::LPARAM)>;

  explicit WidgetWindow(Handler handler) : handler_(std::move(handler)), window_(*this) {}
  WidgetWindow(const WidgetWindow&) = delete;
  WidgetWindow& operator=(const WidgetWindow&) = delete;

  platform::HWND handle() const { return window_.handle(); }
  platform::LRESULT HandleMessage(platform::UINT message, platform::WPARAM wparam,
                                  platform::LPARAM lparam) override;

 private:
  Handler handler_;
  platform::OwnWindow window_;
};

// A left-button down followed by a left-button up clicks the button, as the mouse does; a
// disabled button ignores both.
WidgetWindow::Handler ButtonClickHandler(QAbstractButton& button);
// WM_PASTE pastes the clipboard's text at the caret. The key messages the desktop sends the
// box while it has the desktop's focus without its window on the screen (a window kept
// iconic) reach it as the keys a focused box gets: WM_CHAR types its character, WM_KEYDOWN
// presses a key that types none (Enter, Esc, Backspace, the arrows, ...).
WidgetWindow::Handler EditPasteHandler(QLineEdit& edit);
// The same for a memo, which takes every line of the clipboard's text; a WM_CHAR backspace
// erases the character before the caret, and WM_KEYDOWN of a key that types a character
// (Space, Tab, a letter, a punctuation key) types it, as a link library's posted key-down
// would be translated for a box on the desktop.
WidgetWindow::Handler MemoPasteHandler(QPlainTextEdit& memo);

constexpr platform::UINT WM_PASTE = 0x0302;

}  // namespace app
