// The key state of the X11 desktop and the key data of a key event.
#include <gtest/gtest.h>

#include "platform/hooks.h"
#include "platform/x11/x11_key_state.h"

namespace platform::x11 {
namespace {

TEST(KeyData, BitsAsWindowsSetsThem) {
  EXPECT_EQ(KeyData({0x1E, false, true, false, false}), 0x001E0001u);
  EXPECT_EQ(KeyData({0x1E, false, true, true, false}), 0x401E0001u) << "a repeat";
  EXPECT_EQ(KeyData({0x1E, false, false, true, false}), 0xC01E0001u) << "a release";
  EXPECT_EQ(KeyData({0x48, true, true, false, true}), 0x21480001u) << "Alt held, extended";
}

TEST(KeyState, UserAndInjectedKeys) {
  KeyState keys;
  EXPECT_FALSE(keys.Apply(KeySource::kUser, VK_SHIFT, true));
  EXPECT_TRUE(keys.Apply(KeySource::kUser, VK_SHIFT, true)) << "a repeat was down";
  EXPECT_EQ(keys.Value(VK_SHIFT) & 0x8000, 0x8000);
  keys.Apply(KeySource::kInjected, 'A', true);
  keys.ReleaseInjected();
  EXPECT_EQ(keys.Value('A') & 0x8000, 0) << "a burst's end lets go of its keys";
  EXPECT_EQ(keys.Value(VK_SHIFT) & 0x8000, 0x8000) << "but not of the user's";
  keys.Apply(KeySource::kInjected, VK_SHIFT, false);
  EXPECT_EQ(keys.Value(VK_SHIFT) & 0x8000, 0) << "the program let go of it";
  EXPECT_EQ(keys.Value(-1), 0);
  EXPECT_EQ(keys.Value(300), 0);
}

TEST(KeyState, TogglesAndLocks) {
  KeyState keys;
  keys.Apply(KeySource::kUser, 'A', true);
  EXPECT_EQ(keys.Value('A') & 1, 1);
  keys.Apply(KeySource::kUser, 'A', true);
  EXPECT_EQ(keys.Value('A') & 1, 1) << "a repeat does not toggle";
  keys.Apply(KeySource::kUser, 'A', false);
  keys.Apply(KeySource::kUser, 'A', true);
  EXPECT_EQ(keys.Value('A') & 1, 0);
  keys.SetLocks(true, false, false);
  keys.Apply(KeySource::kUser, VK_CAPITAL, true);
  EXPECT_EQ(keys.Value(VK_CAPITAL) & 1, 1) << "Caps Lock follows the keyboard's light";
  EXPECT_EQ(keys.Value(VK_NUMLOCK) & 1, 0);
}

}  // namespace
}  // namespace platform::x11
