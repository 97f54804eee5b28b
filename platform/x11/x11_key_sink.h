// The keyboard focus of one of the program's own windows (a control of a window kept iconic)
// on the X desktop. X gives keys only to a window on the screen; this thread keeps one of its
// own, tiny and outside the screen, takes the X focus with it, and hands each key it gets to
// the own window as the key and character messages Windows sends a focused control. The
// focus leaves it as it leaves any window, by another window taking it.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/win_types.h"
#include "platform/x11/x11_connection.h"

namespace platform::x11 {

class KeySink {
 public:
  static std::unique_ptr<KeySink> Start(const char* display_name);
  ~KeySink();
  KeySink(const KeySink&) = delete;
  KeySink& operator=(const KeySink&) = delete;

  // Takes the X focus for the own window; false when X refused it.
  bool Focus(HWND own_window);
  // The own window that has the focus through the sink, kNoWindow when the focus is elsewhere.
  HWND focused() const { return focused_; }
  // Another window was given the focus: the sink's window loses it (and leaves the screen)
  // as soon as X says so.
  void Forget() { focused_ = kNoWindow; }
  Window window() const { return window_; }

 private:
  explicit KeySink(std::unique_ptr<Connection> connection);
  void Run();
  void Handle(XEvent& event);

  std::unique_ptr<Connection> connection_;
  Display* display_;
  Window window_ = 0;
  int wake_fd_;
  std::mutex display_mutex_;
  std::atomic<HWND> focused_{kNoWindow};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace platform::x11
