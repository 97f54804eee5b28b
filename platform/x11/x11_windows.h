// Focus, foreground and the relations of other programs' windows on the X desktop. A
// window handle of another program is its X window id; the focus window is the top-level
// client window that holds the keyboard focus (the one a window manager frames), so that
// the handle recorded at a trigger is the one that gets the focus back. With a window
// manager that supports it, activation goes through EWMH (_NET_ACTIVE_WINDOW); without
// one, through XSetInputFocus. A window that vanishes meanwhile makes the call fail, it
// never ends the program. Used on the desktop's own connection, under its lock.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>

#include "platform/hooks.h"
#include "platform/messages.h"
#include "platform/win_types.h"

namespace platform::x11 {

// The X window a handle names, nothing for our own windows and for handles no X window has.
std::optional<Window> XWindowOf(HWND window);

// The owner of every window of this program, its own windows' handles and the X windows its
// toolkit made alike, as a program's windows are owned by its hidden application window: the
// own-window tag alone, which no registered window has.
constexpr HWND kProgramOwner = kOwnWindowTag;

class DesktopWindows {
 public:
  explicit DesktopWindows(Display* display);

  HWND Focus();
  HWND Foreground();
  // Activates the window's top level and gives it the focus; false when it is gone.
  bool Activate(HWND window);
  // The owner of a top-level window: kProgramOwner for this program's windows; for another
  // program's, the window it is transient for, else the leader of its window group (a
  // toolkit's hidden application window) when that is another window.
  HWND Owner(HWND window);
  // Stands for the thread of a window: the X client that made it.
  std::uint32_t ClientOf(HWND window) const;
  bool ToScreen(HWND window, POINT& point);
  // Maps a top-level window again that is not on the screen and that no window manager has
  // taken in (none reparented it or gave it a state, as one that missed its map request).
  void MapIfUnseen(HWND window);
  // Whether the X window of another program's handle still exists.
  bool Exists(HWND window);
  // The window's rectangle on the screen, from its origin and its size.
  bool ScreenRect(HWND window, RECT& rect);

 private:
  Window ClientWindowOf(Window window);
  Window ClientWindowBelow(Window window, int depth);
  bool HasWmState(Window window);
  bool WindowManagerActivates();
  std::optional<Window> ActiveWindowProperty();
  bool IsOfThisProcess(Window window);

  Display* display_;
  Window root_;
  Atom wm_state_, net_active_window_, net_supported_, net_supporting_wm_check_, net_wm_pid_;
  // The focus window X named last and the client window found for it: the focus is asked
  // for with every key, and the walk to the client costs several round trips.
  Window focus_asked_ = None;
  Window focus_client_ = None;
};

}  // namespace platform::x11
