// One connection to the X server. An Xlib connection is used by one thread at a time: the
// key watcher and the clipboard owner each open their own, and the desktop's own
// connection is guarded by its owner.
#pragma once

#include <X11/Xlib.h>

#include <memory>

namespace platform::x11 {

class Connection {
 public:
  // Nothing when no server answers at that name (the DISPLAY variable when empty).
  static std::unique_ptr<Connection> Open(const char* name = nullptr);

  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Display* display() const { return display_; }
  Window root() const { return DefaultRootWindow(display_); }
  // The socket, for poll() and for cutting the connection from a signal handler.
  int fd() const { return ConnectionNumber(display_); }

 private:
  explicit Connection(Display* display) : display_(display) {}
  Display* display_;
};

}  // namespace platform::x11
