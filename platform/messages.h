// Window messages between the parts of the system: a window of our own is an object with a
// message method; SendMessage calls it at once and answers its result, PostMessage queues the
// message for the owner's message loop.
#pragma once

#include <functional>
#include <optional>

#include "platform/win_types.h"

namespace platform {

class WindowProcedure {
 public:
  virtual ~WindowProcedure() = default;
  virtual LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) = 0;
};

// Handles of our own windows carry this bit, so they never equal a foreign window's id.
constexpr HWND kOwnWindowTag = HWND{1} << 40;

// Registers a window procedure and answers its new handle; the procedure must outlive the
// registration. UnregisterWindow drops its posted messages too.
HWND RegisterWindow(WindowProcedure& procedure);
void UnregisterWindow(HWND window);
bool IsOwnWindow(HWND window);

// Synchronous delivery; 0 when the window is not ours or no longer exists.
LRESULT SendMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Synchronous delivery that waits at most timeout_ms. From the thread that registered the
// window it is SendMessage. From any other thread (the desktop's key watcher) the message is
// handed to the window's thread, which runs it in DispatchPostedMessages; when no answer comes
// in time the message is dropped, never delivered late. Nothing when the window is not ours,
// is gone, or did not answer in time.
std::optional<LRESULT> SendMessageTimeout(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                          unsigned timeout_ms);
// Queued delivery; false when the window is not ours or no longer exists.
bool PostMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Delivers the queued messages, in order, including those posted while delivering, and the
// messages other threads sent to this thread's windows. Answers how many were delivered. The
// program's event loop calls this when woken.
int DispatchPostedMessages();
// Called (from the posting or sending thread) whenever the queue turns non-empty, so that an event
// loop can schedule DispatchPostedMessages.
void SetPostedMessageWakeup(std::function<void()> wakeup);

// Sent (wParam FALSE) to the window named here when the keyboard focus leaves this program's
// windows for another program's: a desktop whose toolkit tells of that late (X11) tells it
// at once, before a key typed in the other program reaches the keyboard hooks. kNoWindow
// names none.
constexpr UINT WM_ACTIVATEAPP = 0x001C;
void SetActivateAppWindow(HWND window);
HWND ActivateAppWindow();

// An owned registration: the window lives as long as the object.
class OwnWindow {
 public:
  explicit OwnWindow(WindowProcedure& procedure) : handle_(RegisterWindow(procedure)) {}
  ~OwnWindow() { UnregisterWindow(handle_); }
  OwnWindow(const OwnWindow&) = delete;
  OwnWindow& operator=(const OwnWindow&) = delete;
  HWND handle() const { return handle_; }

 private:
  HWND handle_;
};

}  // namespace platform
