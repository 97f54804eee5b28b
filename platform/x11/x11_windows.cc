#include "platform/x11/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <memory>

#include "platform/x11/x11_errors.h"

namespace platform::x11 {
namespace {

// X window ids use the low 29 bits.
constexpr HWND kLargestXWindow = 0x1FFFFFFF;
// The low bits an X server leaves each client for its own ids; the rest names the client.
constexpr unsigned kClientIdShift = 21;
// How deep below a frame the client window is looked for.
constexpr int kFrameDepth = 4;
// _NET_ACTIVE_WINDOW's source: a pager, which window managers obey without doubt.
constexpr long kSourcePager = 2;

struct XFreeDeleter {
  void operator()(void* data) const {
    if (data != nullptr) XFree(data);
  }
};

// A window property of format 32 as its first value, nothing when it is not there.
std::optional<unsigned long> WindowProperty(Display* display, Window window, Atom property,
                                            Atom type) {
  Atom actual_type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  ErrorTrap trap(display, ErrorTrap::Reporting::kQuiet);
  const int status = XGetWindowProperty(display, window, property, 0, 1, False, type, &actual_type,
                                        &format, &items, &after, &data);
  const std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
  if (trap.Failed() || status != Success || format != 32 || items == 0 || data == nullptr) {
    return std::nullopt;
  }
  return *reinterpret_cast<unsigned long*>(data);
}

}  // namespace

std::optional<Window> XWindowOf(HWND window) {
  if (window == kNoWindow || window > kLargestXWindow || IsOwnWindow(window)) return std::nullopt;
  return static_cast<Window>(window);
}

DesktopWindows::DesktopWindows(Display* display)
    : display_(display),
      root_(DefaultRootWindow(display)),
      wm_state_(XInternAtom(display, "WM_STATE", False)),
      net_active_window_(XInternAtom(display, "_NET_ACTIVE_WINDOW", False)),
      net_supported_(XInternAtom(display, "_NET_SUPPORTED", False)),
      net_supporting_wm_check_(XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False)),
      net_wm_pid_(XInternAtom(display, "_NET_WM_PID", False)) {}

HWND DesktopWindows::Focus() {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  if (focus == PointerRoot) {
    // The focus follows the pointer: the window under it.
    Window root = None;
    Window child = None;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(display_, root_, &root, &child, &root_x, &root_y, &x, &y, &mask);
    focus = child != None ? ClientWindowBelow(child, kFrameDepth) : None;
  }
  if (focus == None || focus == root_) return kNoWindow;
  if (focus != focus_asked_) {
    focus_client_ = ClientWindowOf(focus);
    // Kept only when it cannot change while the focus stays: a client that has no WM_STATE
    // yet may get one, and be framed, once a window manager takes it.
    const bool settled = HasWmState(focus_client_) || !WindowManagerActivates();
    focus_asked_ = settled ? focus : None;
  }
  return focus_client_;
}

HWND DesktopWindows::Foreground() {
  if (WindowManagerActivates()) {
    if (const std::optional<Window> active = ActiveWindowProperty()) return *active;
  }
  return Focus();
}

bool DesktopWindows::Activate(HWND handle) {
  const std::optional<Window> window = XWindowOf(handle);
  if (!window) return false;
  ErrorTrap trap(display_);
  if (WindowManagerActivates()) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = *window;
    event.xclient.message_type = net_active_window_;
    event.xclient.format = 32;
    event.xclient.data.l[0] = kSourcePager;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // A manager that holds the window active already does nothing more, also when the
    // keyboard focus has gone elsewhere (to none, as the last window went): the focus is set
    // as well, where the window can take it.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, *window, &attributes) &&
        attributes.map_state == IsViewable) {
      XSetInputFocus(display_, *window, RevertToParent, CurrentTime);
    }
  } else {
    XRaiseWindow(display_, *window);
    XSetInputFocus(display_, *window, RevertToParent, CurrentTime);
  }
  return !trap.Failed();
}

void DesktopWindows::MapIfUnseen(HWND handle) {
  const std::optional<Window> window = XWindowOf(handle);
  if (!window) return;
  // The window may have gone meanwhile.
  ErrorTrap trap(display_, ErrorTrap::Reporting::kQuiet);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, *window, &attributes) || attributes.map_state != IsUnmapped ||
      attributes.override_redirect) {
    return;
  }
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, *window, &root, &parent, &children, &count)) return;
  if (children != nullptr) XFree(children);
  // A window manager that manages it (iconic, on another desktop) has framed it or given it
  // a state: its map state is the manager's business.
  if (parent != root_ || HasWmState(*window)) return;
  XMapWindow(display_, *window);
  XFlush(display_);
}

HWND DesktopWindows::Owner(HWND handle) {
  if (IsOwnWindow(handle)) return kProgramOwner;
  const std::optional<Window> window = XWindowOf(handle);
  if (!window) return kNoWindow;
  if (IsOfThisProcess(*window)) return kProgramOwner;
  ErrorTrap trap(display_);
  Window owner = None;
  if (!XGetTransientForHint(display_, *window, &owner)) owner = None;
  if (owner == None) {
    const std::unique_ptr<XWMHints, XFreeDeleter> hints(XGetWMHints(display_, *window));
    if (hints && (hints->flags & WindowGroupHint) != 0 && hints->window_group != *window) {
      owner = hints->window_group;
    }
  }
  if (trap.Failed()) return kNoWindow;
  return owner;
}

std::uint32_t DesktopWindows::ClientOf(HWND handle) const {
  const std::optional<Window> window = XWindowOf(handle);
  if (!window) return 0;
  return static_cast<std::uint32_t>(*window >> kClientIdShift) + 1;
}

bool DesktopWindows::ToScreen(HWND handle, POINT& point) {
  const std::optional<Window> window = XWindowOf(handle);
  if (!window) return false;
  ErrorTrap trap(display_);
  int x = 0;
  int y = 0;
  Window child = None;
  const Bool same_screen =
      XTranslateCoordinates(display_, *window, root_, point.x, point.y, &x, &y, &child);
  if (trap.Failed() || !same_screen) return false;
  point = {x, y};
  return true;
}

bool DesktopWindows::ScreenRect(HWND handle, RECT& rect) {
  const std::optional<Window> window = XWindowOf(handle);
  if (!window) return false;
  POINT origin;
  if (!ToScreen(handle, origin)) return false;
  ErrorTrap trap(display_);
  Window root = None;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  const Status status =
      XGetGeometry(display_, *window, &root, &x, &y, &width, &height, &border, &depth);
  if (trap.Failed() || status == 0) return false;
  rect = {origin.x, origin.y, origin.x + static_cast<std::int32_t>(width),
          origin.y + static_cast<std::int32_t>(height)};
  return true;
}

Window DesktopWindows::ClientWindowOf(Window window) {
  // Up to the root: the first window a window manager would manage (WM_STATE), else the
  // top level itself.
  ErrorTrap trap(display_);
  Window top_level = window;
  for (Window current = window; current != None && current != root_;) {
    if (HasWmState(current)) return current;
    top_level = current;
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, current, &root, &parent, &children, &count)) break;
    if (children != nullptr) XFree(children);
    current = parent;
  }
  return ClientWindowBelow(top_level, kFrameDepth);
}

Window DesktopWindows::ClientWindowBelow(Window window, int depth) {
  if (HasWmState(window) || depth == 0) return window;
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  ErrorTrap trap(display_, ErrorTrap::Reporting::kQuiet);
  if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return window;
  const std::unique_ptr<Window, XFreeDeleter> owned(children);
  for (unsigned i = count; i-- > 0;) {
    const Window client = ClientWindowBelow(children[i], depth - 1);
    if (HasWmState(client)) return client;
  }
  return window;
}

bool DesktopWindows::Exists(HWND handle) {
  const std::optional<Window> window = XWindowOf(handle);
  if (!window) return false;
  ErrorTrap trap(display_, ErrorTrap::Reporting::kQuiet);
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display_, *window, &attributes) != 0 && !trap.Failed();
}

bool DesktopWindows::HasWmState(Window window) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  ErrorTrap trap(display_, ErrorTrap::Reporting::kQuiet);
  const int status = XGetWindowProperty(display_, window, wm_state_, 0, 0, False, AnyPropertyType,
                                        &type, &format, &items, &after, &data);
  if (data != nullptr) XFree(data);
  return !trap.Failed() && status == Success && type != None;
}

bool DesktopWindows::WindowManagerActivates() {
  // A window manager that supports EWMH names its check window on the root, and the check
  // window names itself (a stale property left by a manager gone names nothing).
  const auto check = WindowProperty(display_, root_, net_supporting_wm_check_, XA_WINDOW);
  if (!check || WindowProperty(display_, *check, net_supporting_wm_check_, XA_WINDOW) != check) {
    return false;
  }
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, root_, net_supported_, 0, 4096, False, XA_ATOM, &type, &format,
                         &items, &after, &data) != Success) {
    return false;
  }
  const std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
  const auto* atoms = reinterpret_cast<const Atom*>(data);
  for (unsigned long i = 0; data != nullptr && format == 32 && i < items; ++i) {
    if (atoms[i] == net_active_window_) return true;
  }
  return false;
}

bool DesktopWindows::IsOfThisProcess(Window window) {
  const auto pid = WindowProperty(display_, window, net_wm_pid_, XA_CARDINAL);
  return pid && *pid == static_cast<unsigned long>(getpid());
}

std::optional<Window> DesktopWindows::ActiveWindowProperty() {
  const auto active = WindowProperty(display_, root_, net_active_window_, XA_WINDOW);
  if (!active || *active == None) return std::nullopt;
  return static_cast<Window>(*active);
}

}  // namespace platform::x11
