#include "platform/x11/x11_connection.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/x11/x11_errors.h"

namespace platform::x11 {
namespace {

// A busy server's queue of connections waiting to be accepted may be full for a moment.
constexpr int kAttempts = 20;
constexpr std::chrono::milliseconds kPause{20};

bool IsMomentary(int error) { return error == EAGAIN || error == ECONNRESET || error == EINTR; }

}  // namespace

std::unique_ptr<Connection> Connection::Open(const char* name) {
  InstallErrorHandler();
  Display* display = nullptr;
  for (int attempt = 0; attempt < kAttempts && display == nullptr; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(kPause);
    errno = 0;
    display = XOpenDisplay(name);
    if (display == nullptr && !IsMomentary(errno)) break;
  }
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
