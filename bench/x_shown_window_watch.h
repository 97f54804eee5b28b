// Notes the moment a program's window with a given caption comes on the screen. It listens on
// a connection of its own to the maps under the root and under each window manager's frame,
// so it must be made before the program starts.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

#include "bench/poll_until.h"
#include "platform/x11/x11_connection.h"

namespace app_bench {

struct ShownWindow {
  Window window = None;
  Clock::time_point when;
};

class ShownWindowWatch {
 public:
  // Raises platform::Exception when no X server answers.
  ShownWindowWatch();

  // Waits until a window of the process whose caption starts with the prefix is viewable;
  // nothing when the time is up first.
  std::optional<ShownWindow> WaitFor(pid_t pid, std::string_view caption_prefix,
                                     std::chrono::milliseconds limit);

 private:
  bool IsWanted(Window window) const;
  // The window itself or one inside it (a window manager's frame holds the client).
  Window FindWanted(Window window, int depth) const;

  std::unique_ptr<platform::x11::Connection> connection_;
  Display* display_ = nullptr;
  pid_t pid_ = -1;
  std::string_view prefix_;
};

}  // namespace app_bench
