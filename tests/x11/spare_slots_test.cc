// The places of spare keycodes: eight keysyms per keycode, a keysym keeps its place, and a
// set that does not fit changes nothing.
#include <gtest/gtest.h>

#include "platform/x11/x11_spare_slots.h"

namespace platform::x11 {
namespace {

constexpr KeySym kFirst = 0x1000100;

std::vector<KeySym> Keysyms(int count, KeySym from = kFirst) {
  std::vector<KeySym> keysyms;
  for (int i = 0; i < count; ++i) keysyms.push_back(from + static_cast<KeySym>(i));
  return keysyms;
}

TEST(SpareSlots, FillsGroupsAndLevelsOfOneKeycodeBeforeTheNext) {
  SpareSlots slots({93, 97});
  const auto changed = slots.Assign(Keysyms(9));
  ASSERT_TRUE(changed);
  EXPECT_EQ(*changed, (std::vector<std::uint8_t>{93, 97}));
  const auto first = slots.Find(kFirst);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->keycode, 93);
  EXPECT_EQ(first->group, 0);
  EXPECT_EQ(first->level, 0);
  const auto eighth = slots.Find(kFirst + 7);
  ASSERT_TRUE(eighth);
  EXPECT_EQ(eighth->keycode, 93);
  EXPECT_EQ(eighth->group, 3);
  EXPECT_EQ(eighth->level, 1);
  EXPECT_EQ(slots.Find(kFirst + 8)->keycode, 97);
  EXPECT_EQ(slots.KeysymsOf(93)[3], kFirst + 3);
  EXPECT_EQ(slots.bound_keycodes().count(), 2u);
}

TEST(SpareSlots, AKeysymKeepsItsPlace) {
  SpareSlots slots({93});
  ASSERT_TRUE(slots.Assign(Keysyms(2)));
  const SpareSlot before = *slots.Find(kFirst + 1);
  const auto changed = slots.Assign({kFirst + 1, kFirst + 1, kFirst});
  ASSERT_TRUE(changed);
  EXPECT_TRUE(changed->empty()) << "nothing new: no change to make";
  EXPECT_EQ(slots.Find(kFirst + 1)->group, before.group);
  EXPECT_EQ(slots.Find(kFirst + 1)->level, before.level);
}

TEST(SpareSlots, ASetThatDoesNotFitChangesNothing) {
  SpareSlots slots({93});
  ASSERT_TRUE(slots.Assign(Keysyms(5)));
  EXPECT_FALSE(slots.Assign(Keysyms(4, kFirst + 100)));
  EXPECT_FALSE(slots.Find(kFirst + 100));
  EXPECT_TRUE(slots.Assign(Keysyms(3, kFirst + 100)));
  slots.Clear();
  EXPECT_TRUE(slots.empty());
  EXPECT_FALSE(slots.Find(kFirst));
  EXPECT_EQ(slots.capacity(), 8u);
}

TEST(SpareSlots, NoSpareKeycodesHoldNothing) {
  SpareSlots slots({});
  EXPECT_FALSE(slots.Assign({kFirst}));
  EXPECT_TRUE(slots.Assign({}));
}

}  // namespace
}  // namespace platform::x11
