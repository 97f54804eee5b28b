/*
 * Reads the input focus from the server and asks to move it. RequestFocus first looks for a window
 * manager's property on the root: if it is there, the manager gets a message and decides,
 * otherwise the window is raised and focused directly. The outcome is not checked, so a caller
 * learns it from FocusedWindow.
 */
#include "bench/x_focus.h"

#include <X11/Xatom.h>

#include "platform/x11/x11_errors.h"

namespace app_bench {
namespace {

// The source indication of _NET_ACTIVE_WINDOW: a pager or other tool of the user's.
constexpr long kSourcePager = 2;

}  // namespace

Window FocusedWindow(Display* display) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus == PointerRoot ? None : focus;
}

bool HasWindowManager(Display* display) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(
      display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False),
      0, 1, False, XA_WINDOW, &type, &format, &count, &remaining, &data);
  if (data != nullptr) XFree(data);
  // A missing property also returns Success, with a count of 0, so the status alone does not tell.
  return status == Success && count > 0;
}

void RequestFocus(Display* display, Window window) {
  platform::x11::ErrorTrap trap(display, platform::x11::ErrorTrap::Reporting::kQuiet);
  if (!HasWindowManager(display)) {
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    return;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = kSourcePager;
  event.xclient.data.l[1] = CurrentTime;
  // The message names the target window but goes to the root, where the manager listens with these
  // masks.
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace app_bench
