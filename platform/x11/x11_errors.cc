#include "platform/x11/x11_errors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace platform::x11 {
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);

thread_local ErrorTrap* innermost_trap = nullptr;

struct HandlerState {
  std::mutex mutex;
  std::vector<Display*> own_displays;
  ErrorHandler previous = nullptr;
};

HandlerState& State() {
  static HandlerState state;
  return state;
}

bool IsOwnDisplay(Display* display) {
  HandlerState& state = State();
  std::lock_guard lock(state.mutex);
  return std::find(state.own_displays.begin(), state.own_displays.end(), display) !=
         state.own_displays.end();
}

std::string RequestName(Display* display, unsigned char request_code) {
  char name[128] = {};
  const std::string number = std::to_string(request_code);
  XGetErrorDatabaseText(display, "XRequest", number.c_str(), number.c_str(), name, sizeof name);
  return name;
}

// A window of another program may go at any moment, between a lookup and the request that
// uses it: such errors are part of the normal course.
bool IsGoneWindowError(const XErrorEvent& event) {
  return event.error_code == BadWindow || event.error_code == BadDrawable;
}

void Report(Display* display, const XErrorEvent& event) {
  if (IsGoneWindowError(event) && !DebugReportsWanted()) return;
  char text[160] = {};
  XGetErrorText(display, event.error_code, text, sizeof text);
  std::fprintf(stderr, "X error: %s in %s (resource 0x%lx); carrying on\n", text,
               RequestName(display, event.request_code).c_str(), event.resourceid);
}

int HandleError(Display* display, XErrorEvent* event) {
  if (!IsOwnDisplay(display)) {
    const ErrorHandler previous = State().previous;
    return previous != nullptr ? previous(display, event) : 0;
  }
  ErrorTrap* trap = innermost_trap;
  if (trap != nullptr && trap->Takes(display, event->serial)) {
    trap->Record({event->serial, event->error_code, event->request_code, event->minor_code,
                  event->resourceid});
    if (trap->quiet()) return 0;
  }
  Report(display, *event);
  return 0;
}

}  // namespace

bool DebugReportsWanted() {
  const char* value = std::getenv("QM_X11_DEBUG");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

void InstallErrorHandler() {
  static std::once_flag once;
  std::call_once(once, [] { State().previous = XSetErrorHandler(HandleError); });
}

void RegisterOwnDisplay(Display* display) {
  HandlerState& state = State();
  std::lock_guard lock(state.mutex);
  state.own_displays.push_back(display);
}

void UnregisterOwnDisplay(Display* display) {
  HandlerState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase(state.own_displays, display);
}

ErrorTrap::ErrorTrap(Display* display, Reporting reporting)
    : display_(display),
      reporting_(reporting),
      first_serial_(NextRequest(display)),
      outer_(innermost_trap) {
  innermost_trap = this;
}

ErrorTrap::~ErrorTrap() {
  // Errors of our requests that are still on their way belong to this trap, not to the
  // code after it.
  XSync(display_, False);
  innermost_trap = outer_;
}

bool ErrorTrap::Failed() {
  XSync(display_, False);
  return !errors_.empty();
}

bool ErrorTrap::Takes(Display* display, unsigned long serial) const {
  return display == display_ && serial >= first_serial_;
}

}  // namespace platform::x11
