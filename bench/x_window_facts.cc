#include "bench/x_window_facts.h"

#include <X11/Xatom.h>

#include <memory>

#include "platform/x11/x11_errors.h"

namespace app_bench {
namespace {

using platform::x11::ErrorTrap;

struct XFreeDeleter {
  void operator()(unsigned char* data) const { XFree(data); }
};

// One property as the server holds it; no data when the window or the property is missing.
struct Property {
  int format = 0;
  unsigned long count = 0;
  std::unique_ptr<unsigned char, XFreeDeleter> data;
};

Property ReadProperty(Display* display, Window window, Atom name, Atom type) {
  ErrorTrap trap(display, ErrorTrap::Reporting::kQuiet);
  Atom actual_type = None;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  Property property;
  if (XGetWindowProperty(display, window, name, 0, 1024, False, type, &actual_type,
                         &property.format, &property.count, &remaining, &data) == Success) {
    property.data.reset(data);
  } else {
    property.count = 0;
  }
  if (property.data == nullptr) property.count = 0;
  return property;
}

std::string TextProperty(Display* display, Window window, Atom name, Atom type) {
  const Property property = ReadProperty(display, window, name, type);
  if (property.format != 8 || property.count == 0) return {};
  return {reinterpret_cast<const char*>(property.data.get()), property.count};
}

std::optional<unsigned long> CardinalProperty(Display* display, Window window, Atom name) {
  const Property property = ReadProperty(display, window, name, XA_CARDINAL);
  if (property.format != 32 || property.count == 0) return std::nullopt;
  // Xlib hands 32-bit items as longs.
  return *reinterpret_cast<const unsigned long*>(property.data.get());
}

// The window around this one; None at the top (the root's children).
Window ParentWindow(Display* display, Window window) {
  ErrorTrap trap(display, ErrorTrap::Reporting::kQuiet);
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return None;
  if (children != nullptr) XFree(children);
  return parent == root ? None : parent;
}

}  // namespace

std::optional<pid_t> WindowPid(Display* display, Window window) {
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
  for (; window != None; window = ParentWindow(display, window)) {
    if (const auto pid = CardinalProperty(display, window, pid_atom)) {
      return static_cast<pid_t>(*pid);
    }
  }
  return std::nullopt;
}

std::string WindowCaption(Display* display, Window window) {
  const std::string name =
      TextProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                   XInternAtom(display, "UTF8_STRING", False));
  return !name.empty() ? name : TextProperty(display, window, XA_WM_NAME, AnyPropertyType);
}

bool IsOnScreen(Display* display, Window window) {
  ErrorTrap trap(display, ErrorTrap::Reporting::kQuiet);
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

std::vector<Window> ChildWindows(Display* display, Window window) {
  ErrorTrap trap(display, ErrorTrap::Reporting::kQuiet);
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<Window> windows;
  if (XQueryTree(display, window, &root, &parent, &children, &count) && children != nullptr) {
    windows.assign(children, children + count);
  }
  if (children != nullptr) XFree(children);
  return windows;
}

}  // namespace app_bench
