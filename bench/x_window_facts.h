// What the benchmark asks the X server about a window: whose it is, its caption, whether it
// is on the screen, what is inside it. A window may vanish at any moment; each answer then
// says so (no pid, an empty caption, not viewable, no children) instead of failing.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace app_bench {

// The process that made the window: _NET_WM_PID of the window or of the nearest window
// around it that has one (a window manager's frame has none; a client's inner windows
// neither).
std::optional<pid_t> WindowPid(Display* display, Window window);

// _NET_WM_NAME, else WM_NAME, as the bytes the client set.
std::string WindowCaption(Display* display, Window window);

// Mapped, and every window around it mapped too.
bool IsOnScreen(Display* display, Window window);

std::vector<Window> ChildWindows(Display* display, Window window);

}  // namespace app_bench
