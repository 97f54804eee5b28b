/*
 * Waits until a window of the given process with the given caption prefix is on the screen, and
 * notes the time. WaitFor stores what is wanted, which IsWanted and FindWanted then read. It
 * handles queued events first, searching below each window reported as mapped, and backs this with
 * searches from the root, the first on entry.
 */
#include "bench/x_shown_window_watch.h"

#include <poll.h>

#include "bench/x_window_facts.h"
#include "platform/exceptions.h"
#include "platform/x11/x11_errors.h"

namespace app_bench {
namespace {

// A frame holds the client, or a window that holds it.
constexpr int kSearchDepth = 3;
// Should an event be missed, the whole tree is searched this often.
constexpr std::chrono::milliseconds kRescan{50};

}  // namespace

ShownWindowWatch::ShownWindowWatch() : connection_(platform::x11::Connection::Open()) {
  if (connection_ == nullptr) throw platform::Exception("No X server answers");
  display_ = connection_->display();
  XSelectInput(display_, connection_->root(), SubstructureNotifyMask);
  // From here on the server reports new children of the root, so a program started after
  // construction is seen from its first window.
  XSync(display_, False);
}

bool ShownWindowWatch::IsWanted(Window window) const {
  if (!WindowCaption(display_, window).starts_with(prefix_)) return false;
  return WindowPid(display_, window) == pid_ && IsOnScreen(display_, window);
}

// Depth-first, the window itself included: a depth of 3 from the root reaches the children of a
// top-level window's children.
Window ShownWindowWatch::FindWanted(Window window, int depth) const {
  if (IsWanted(window)) return window;
  if (depth == 0) return None;
  for (Window child : ChildWindows(display_, window)) {
    if (const Window found = FindWanted(child, depth - 1); found != None) return found;
  }
  return None;
}

std::optional<ShownWindow> ShownWindowWatch::WaitFor(pid_t pid, std::string_view caption_prefix,
                                                     std::chrono::milliseconds limit) {
  pid_ = pid;
  prefix_ = caption_prefix;
  const Clock::time_point end = Clock::now() + limit;
  Clock::time_point next_scan = Clock::now();
  for (;;) {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      // Taken before the search, whose round trips to the server would otherwise count as time
      // until the window showed.
      const Clock::time_point now = Clock::now();
      if (event.type == CreateNotify && event.xcreatewindow.parent == connection_->root()) {
        // A frame's maps of its client come to the frame's listeners only.
        platform::x11::ErrorTrap trap(display_, platform::x11::ErrorTrap::Reporting::kQuiet);
        // The new window may be gone before this request reaches the server, which then answers
        // with an error.
        XSelectInput(display_, event.xcreatewindow.window, SubstructureNotifyMask);
      } else if (event.type == MapNotify) {
        if (const Window found = FindWanted(event.xmap.window, kSearchDepth); found != None) {
          return ShownWindow{found, now};
        }
      }
    }
    const Clock::time_point now = Clock::now();
    if (now >= next_scan) {
      if (const Window found = FindWanted(connection_->root(), kSearchDepth); found != None) {
        // The time is that of the search's start; the window may have shown earlier.
        return ShownWindow{found, now};
      }
      next_scan = now + kRescan;
    }
    // Tested after the events and the search, so even a limit of 0 looks once.
    if (now >= end) return std::nullopt;
    pollfd wait{connection_->fd(), POLLIN, 0};
    poll(&wait, 1, 1);
  }
}

}  // namespace app_bench
