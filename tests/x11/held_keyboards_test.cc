// The keyboards held while a burst plays: their keys come to the holder, in order, and not
// to the window with the focus, until they are let go; a spare keycode bound meanwhile is
// bound on them too, so that the core keymap keeps it when one of them types.
// clang-format off
// gtest and the platform's headers before Xlib's, whose macros clash with names of theirs.
#include <gtest/gtest.h>
#include "tests/x11/x11_test_support.h"
#include <X11/XKBlib.h>
#include <X11/keysym.h>
// clang-format on

#include <string>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_held_keyboards.h"
#include "platform/x11/x11_spare_keycodes.h"
#include "tests/x11/x11_hands.h"

namespace platform::x11::testing {
namespace {

using X11HeldKeyboards = X11DesktopTest;

// The letters of the key presses the holder has been given so far.
std::string PressesGiven(Display* display, HeldKeyboards& keyboards) {
  XSync(display, False);
  std::string letters;
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    const std::optional<RawKey> key = keyboards.Read(event);
    if (!key || !key->press) continue;
    const KeySym keysym = XkbKeycodeToKeysym(display, key->keycode, 0, 0);
    letters += XKeysymToString(keysym);
  }
  return letters;
}

TEST_F(X11HeldKeyboards, TheirKeysComeToTheHolderUntilLetGo) {
  const std::unique_ptr<Hands> hands = Hands::Open(Hands::Keyboard::kServers);
  if (!hands) GTEST_SKIP() << "no keyboard of the server's";
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  const std::unique_ptr<Connection> connection = Connection::Open();
  ASSERT_TRUE(connection);
  HeldKeyboards keyboards(connection->display());
  ASSERT_FALSE(keyboards.Hold().empty());
  ASSERT_TRUE(hands->Type("abc", 0ms));
  // XTest's own keyboard stays free: the program's keys go that way.
  ASSERT_TRUE(Hands::Open(Hands::Keyboard::kXTest)->Type("x", 0ms));
  EXPECT_EQ(PressesGiven(connection->display(), keyboards), "abc");
  keyboards.LetGo();
  ASSERT_TRUE(hands->Type("d", 0ms));
  EXPECT_EQ(terminal.WaitFor("xd"), "xd");
  EXPECT_EQ(PressesGiven(connection->display(), keyboards), "");
}

TEST_F(X11HeldKeyboards, ASpareKeycodeBoundMeanwhileStaysBoundWhenTheyType) {
  const std::unique_ptr<Hands> hands = Hands::Open(Hands::Keyboard::kServers);
  if (!hands) GTEST_SKIP() << "no keyboard of the server's";
  if (KeymapHas(XK_EuroSign)) GTEST_SKIP() << "the keymap has the euro sign";
  const std::unique_ptr<Connection> connection = Connection::Open();
  ASSERT_TRUE(connection);
  Display* display = connection->display();
  SpareKeycodes spares(display);
  HeldKeyboards keyboards(display);
  spares.AlsoWriteTo(keyboards.Hold());
  ASSERT_EQ(spares.Bind({XK_EuroSign}), SpareKeycodes::Binding::kChanged);
  keyboards.LetGo();
  spares.AlsoWriteTo({});
  // The server takes the keymap of the keyboard a key comes from.
  ASSERT_TRUE(hands->Type("a", 0ms));
  EXPECT_TRUE(KeymapHas(XK_EuroSign));
}

}  // namespace
}  // namespace platform::x11::testing
