// A keymap change by another client: a window manager grabs the keys it gave a new meaning
// again, so those are left to it for a while; every other key stays grabbed, and a key the
// hooks swallow is swallowed at once after the change.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include "platform/hooks.h"
#include "tests/x11/x11_programs.h"
#include "tests/x11/x11_test_support.h"

// Last: Xlib's macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_errors.h"

namespace platform::x11::testing {
namespace {

using namespace std::chrono_literals;
using X11KeymapChange = X11DesktopTest;

LRESULT SwallowQ(int code, WPARAM vk, LPARAM data) {
  return vk == 'Q' ? 1 : CallNextHookEx(0, code, vk, data);
}

// A keycode without any keysym.
std::optional<KeyCode> EmptyKeycode(Display* display) {
  int min_keycode = 0;
  int max_keycode = 0;
  XDisplayKeycodes(display, &min_keycode, &max_keycode);
  int per_keycode = 0;
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(min_keycode),
                                    max_keycode - min_keycode + 1, &per_keycode);
  std::optional<KeyCode> found;
  for (int keycode = max_keycode; keycode >= min_keycode && !found; --keycode) {
    const KeySym* row = map + (keycode - min_keycode) * per_keycode;
    bool empty = true;
    for (int i = 0; i < per_keycode; ++i) empty = empty && row[i] == NoSymbol;
    if (empty) found = static_cast<KeyCode>(keycode);
  }
  XFree(map);
  return found;
}

void Bind(Display* display, KeyCode keycode, KeySym keysym) {
  KeySym row[] = {keysym};
  XChangeKeyboardMapping(display, keycode, 1, row, 1);
  XSync(display, False);
}

TEST_F(X11KeymapChange, OnlyTheKeysItChangedAreLeftToOtherClientsAndTheRestStayGrabbed) {
  const ScopedHook hook(WH_KEYBOARD, SwallowQ);
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  RunProgram({"xdotool", "type", "a"});
  ASSERT_EQ(terminal.WaitFor("a"), "a");
  // The window manager's connection: it changes the keymap, then grabs the key it changed.
  const std::unique_ptr<Connection> manager = Connection::Open();
  ASSERT_TRUE(manager);
  Display* display = manager->display();
  const std::optional<KeyCode> keycode = EmptyKeycode(display);
  if (!keycode) GTEST_SKIP() << "the keymap has no empty keycode";
  Bind(display, *keycode, XK_F20);
  // The changed key is free for the manager to grab, once the watcher has heard of the change
  // (and well within the time it is given).
  bool granted = false;
  for (int attempt = 0; attempt < 20 && !granted; ++attempt) {
    ErrorTrap trap(display, ErrorTrap::Reporting::kQuiet);
    XGrabKey(display, *keycode, AnyModifier, DefaultRootWindow(display), False, GrabModeAsync,
             GrabModeAsync);
    granted = !trap.Failed();
    if (!granted) PumpUntil([] { return false; }, 10ms);
  }
  EXPECT_TRUE(granted) << "the key the change gave a new meaning is left to the manager";
  // Meanwhile a key the hooks swallow is swallowed, and others pass.
  RunProgram({"xdotool", "type", "qb"});
  EXPECT_EQ(terminal.WaitFor("ab"), "ab");
  PumpUntil([] { return false; }, 200ms);
  EXPECT_EQ(terminal.Contents(), "ab") << "Q was swallowed";
  XUngrabKey(display, *keycode, AnyModifier, DefaultRootWindow(display));
  Bind(display, *keycode, NoSymbol);
}

}  // namespace
}  // namespace platform::x11::testing
