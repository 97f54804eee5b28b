// The keyboard's watchdog of last resort: keys left down with nothing pressed or let go for
// a second, while nothing is typed, are let go, and so is whatever of the keyboard the
// program holds; a key a hand holds stays down.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/hooks.h"
#include "tests/x11/x11_hands.h"
#include "tests/x11/x11_programs.h"
#include "tests/x11/x11_test_support.h"

// Last: Xlib's macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_keys_down.h"

namespace platform::x11::testing {
namespace {

using namespace std::chrono_literals;
using X11StuckKeys = X11DesktopTest;

// The test's own look at the server.
Display* Looks() {
  static const std::unique_ptr<Connection> connection = Connection::Open();
  return connection ? connection->display() : nullptr;
}

LRESULT SwallowF8(int code, WPARAM vk, LPARAM data) {
  return vk == VK_F1 + 7 ? 1 : CallNextHookEx(0, code, vk, data);
}

bool Down(unsigned long keysym) {
  Display* display = Looks();
  return KeycodesDown(display)[XKeysymToKeycode(display, keysym)];
}

// Whether another client can take the keyboard: no grab of ours holds it.
bool KeyboardFree() {
  Display* display = Looks();
  const int result = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync,
                                   GrabModeAsync, CurrentTime);
  XUngrabKeyboard(display, CurrentTime);
  XSync(display, False);
  return result == GrabSuccess;
}

TEST_F(X11StuckKeys, KeysAClientLeftDownAndTheGrabOfASwallowedKeyAreLetGoAfterASecond) {
  const ScopedHook hook(WH_KEYBOARD, SwallowF8);
  const std::unique_ptr<Hands> hands = Hands::Open(Hands::Keyboard::kXTest);
  ASSERT_TRUE(hands);
  // A client presses Ctrl and S and never lets go (its releases went elsewhere); another
  // holds F8, which the hook swallows: the program's grab is active while it is down.
  ASSERT_TRUE(hands->Key(XK_Control_L, true));
  ASSERT_TRUE(hands->Key(XK_s, true));
  ASSERT_TRUE(hands->Key(XK_F8, true));
  ASSERT_TRUE(PumpUntil([] { return Down(XK_F8) && !KeyboardFree(); }, 2s));
  // Not at once: a person may hold keys a while.
  EXPECT_FALSE(PumpUntil([] { return !Down(XK_Control_L); }, 500ms));
  EXPECT_TRUE(PumpUntil([] { return static_cast<bool>(KeyboardIsClear()); }, 3s))
      << KeyboardIsClear().message();
  EXPECT_TRUE(KeyboardFree());
  // The keys are the user's again: each press comes to the hooks as ever.
  ASSERT_TRUE(hands->Key(XK_F8, true));
  EXPECT_TRUE(PumpUntil([] { return !KeyboardFree(); }, 2s)) << "F8 swallowed again";
  ASSERT_TRUE(hands->Key(XK_F8, false));
}

TEST_F(X11StuckKeys, AKeyAHandHoldsStaysDown) {
  const ScopedHook hook(WH_KEYBOARD, SwallowF8);
  const std::unique_ptr<Hands> hand = Hands::Open(Hands::Keyboard::kServers);
  if (!hand) GTEST_SKIP() << "the server has no keyboard of its own";
  ASSERT_TRUE(hand->Key(XK_Shift_L, true));
  ASSERT_TRUE(PumpUntil([] { return Down(XK_Shift_L); }, 2s));
  PumpUntil([] { return false; }, 1500ms);
  EXPECT_TRUE(Down(XK_Shift_L));
  ASSERT_TRUE(hand->Key(XK_Shift_L, false));
}

}  // namespace
}  // namespace platform::x11::testing
