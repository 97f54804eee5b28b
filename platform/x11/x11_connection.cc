#include "platform/x11/x11_connection.h"

#include "platform/x11/x11_errors.h"

namespace platform::x11 {

std::unique_ptr<Connection> Connection::Open(const char* name) {
  InstallErrorHandler();
  Display* display = XOpenDisplay(name);
  if (display == nullptr) return nullptr;
  RegisterOwnDisplay(display);
  return std::unique_ptr<Connection>(new Connection(display));
}

Connection::~Connection() {
  // Closing flushes what is left, whose errors still come to our handler.
  XCloseDisplay(display_);
  UnregisterOwnDisplay(display_);
}

}  // namespace platform::x11
