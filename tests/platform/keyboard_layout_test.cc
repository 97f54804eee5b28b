#include "platform/keyboard_layout.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(UsKeyboardLayout, VkKeyScanGivesTheKeyAndShiftState) {
  struct Case {
    char character;
    int expected;
  };
  const Case cases[] = {{'a', 0x41},  {'A', 0x141},    {'1', 0x31},  {'!', 0x131}, {';', 0xBA},
                        {':', 0x1BA}, {'.', 0xBE},     {'~', 0x1C0}, {' ', 0x20},  {'\r', 0x0D},
                        {'\t', 0x09}, {'\x01', 0x241}, {'\xE9', -1}, {'\x80', -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(UsKeyboardLayout().VkKeyScan(static_cast<std::uint8_t>(c.character)), c.expected)
        << int(c.character);
  }
}

TEST(UsKeyboardLayout, EveryCharacterKeyMapsBackToItsCharacter) {
  for (int c = 33; c < 127; ++c) {
    const std::int16_t v = UsKeyboardLayout().VkKeyScan(static_cast<std::uint8_t>(c));
    ASSERT_NE(v, -1) << c;
    const UINT plain = UsKeyboardLayout().MapVirtualKey(v & 0xFF, MAPVK_VK_TO_CHAR);
    if ((v >> 8) == 0) {
      // Letters are reported in upper case.
      EXPECT_EQ(plain, static_cast<UINT>(c >= 'a' && c <= 'z' ? c - 32 : c)) << c;
    }
    EXPECT_NE(UsKeyboardLayout().MapVirtualKey(v & 0xFF, MAPVK_VK_TO_VSC), 0u) << c;
  }
  EXPECT_EQ(UsKeyboardLayout().MapVirtualKey(0x65, MAPVK_VK_TO_CHAR), static_cast<UINT>('5'));
  EXPECT_EQ(UsKeyboardLayout().MapVirtualKey(0x79, MAPVK_VK_TO_CHAR), 0u);  // F10
}

}  // namespace
}  // namespace platform
