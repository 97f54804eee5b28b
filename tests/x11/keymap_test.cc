// The keymap snapshot seen as a Windows keyboard layout, over tables of keys like those of
// real X keymaps.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/hooks.h"
#include "platform/x11/x11_keymap.h"

namespace platform::x11 {
namespace {

constexpr KeySym kAltGrKeysym = XK_ISO_Level3_Shift;

// A few keys of a US keymap as an X server with evdev keycodes describes it.
std::vector<KeymapKey> UsKeys() {
  return {
      {9, {XK_Escape}},
      {10, {XK_1, XK_exclam}},
      {11, {XK_2, XK_at}},
      {20, {XK_minus, XK_underscore}},
      {24, {XK_q, XK_Q}},
      {26, {XK_e, XK_E}},
      {36, {XK_Return}},
      {37, {XK_Control_L}},
      {38, {XK_a, XK_A}},
      {47, {XK_semicolon, XK_colon}},
      {50, {XK_Shift_L}},
      {59, {XK_comma, XK_less}},
      {64, {XK_Alt_L, XK_Meta_L}},
      {65, {XK_space}},
      {79, {XK_KP_Home}, XK_KP_7},
      {90, {XK_KP_Insert}, XK_KP_0},
      {104, {XK_KP_Enter}},
      {110, {XK_Home}},
      {118, {XK_Insert}},
  };
}

// A German keymap's differences: AltGr, umlauts, the 102nd key, Z and Y swapped.
std::vector<KeymapKey> GermanKeys() {
  std::vector<KeymapKey> keys = {
      {11, {XK_2, XK_quotedbl, XK_twosuperior}},
      {24, {XK_q, XK_Q, XK_at}},
      {26, {XK_e, XK_E, XK_EuroSign}},
      {29, {XK_z, XK_Z}},
      {34, {XK_udiaeresis, XK_Udiaeresis}},
      {37, {XK_Control_L}},
      {50, {XK_Shift_L}},
      {52, {XK_y, XK_Y}},
      {59, {XK_comma, XK_semicolon}},
      {64, {XK_Alt_L}},
      {94, {XK_less, XK_greater, XK_bar}},
      {108, {kAltGrKeysym}},
  };
  return keys;
}

struct ScanCase {
  const char* what;
  std::uint8_t character;
  std::int16_t us;
  std::int16_t german;
};

const ScanCase kScanCases[] = {
    {"a plain letter", 'a', 'A', -1},
    {"a capital takes Shift", 'Q', 0x100 | 'Q', 0x100 | 'Q'},
    {"a shifted digit key", '!', 0x100 | '1', -1},
    {"the space bar", ' ', VK_SPACE, -1},
    {"punctuation keeps its Windows key", ';', 0xBA, 0x1BC},
    {"AltGr is Ctrl+Alt", '@', 0x132, 0x651},
    {"a legacy keysym counts", 0x80, -1, 0x645},
    {"a national letter", 0xFC, -1, 0xDB},
    {"a character no key types", 0xA9, -1, -1},
    {"a control character is the same on every layout", '\r', VK_RETURN, VK_RETURN},
    {"the letters keep their keys when swapped", 'z', -1, 'Z'},
};

TEST(Keymap, VkKeyScanFindsKeyAndShiftState) {
  const Keymap us(UsKeys());
  const Keymap german(GermanKeys());
  for (const ScanCase& c : kScanCases) {
    EXPECT_EQ(us.VkKeyScan(c.character), c.us) << c.what;
    EXPECT_EQ(german.VkKeyScan(c.character), c.german) << c.what;
  }
}

TEST(Keymap, VirtualKeysOfSpecialKeys) {
  const Keymap us(UsKeys());
  EXPECT_EQ(us.VirtualKeyOf(36, false), VK_RETURN);
  EXPECT_EQ(us.VirtualKeyOf(104, false), VK_RETURN);
  EXPECT_EQ(us.VirtualKeyOf(50, false), VK_SHIFT);
  EXPECT_EQ(us.VirtualKeyOf(64, false), VK_MENU);
  // The numeric pad follows Num Lock.
  EXPECT_EQ(us.VirtualKeyOf(79, false), 0x24);
  EXPECT_EQ(us.VirtualKeyOf(79, true), VK_NUMPAD0 + 7);
  EXPECT_EQ(us.VirtualKeyOf(200, false), 0) << "a keycode the keymap leaves empty";
}

TEST(Keymap, KeycodeOfPrefersTheMainBlockAndTheLowestKeycode) {
  const Keymap us(UsKeys());
  EXPECT_EQ(us.KeycodeOf(VK_RETURN), 36) << "not the numeric pad's Enter";
  EXPECT_EQ(us.KeycodeOf(0x24), 110) << "Home, not the numeric pad's 7";
  EXPECT_EQ(us.KeycodeOf(VK_NUMPAD0), 90);
  EXPECT_EQ(us.KeycodeOf(VK_INSERT), 118);
  EXPECT_EQ(us.KeycodeOf(0x7C), 0) << "F13 is not there";
}

TEST(Keymap, PunctuationKeysGetDistinctVirtualKeys) {
  const Keymap german(GermanKeys());
  // ',' has its US key; '<' on the 102nd key gets that key's own.
  EXPECT_EQ(german.VirtualKeyOf(59, false), 0xBC);
  EXPECT_EQ(german.VirtualKeyOf(94, false), 0xE2);
  EXPECT_EQ(german.VirtualKeyOf(34, false), 0xDB) << "u umlaut, at the place of the US '['";
}

TEST(Keymap, AltGrLevelsNeedAnAltGrKey) {
  std::vector<KeymapKey> keys = GermanKeys();
  std::erase_if(keys, [](const KeymapKey& key) { return key.levels[0] == kAltGrKeysym; });
  const Keymap without_altgr(keys);
  EXPECT_EQ(without_altgr.altgr_keycode(), 0);
  EXPECT_EQ(without_altgr.VkKeyScan('@'), -1);
  EXPECT_EQ(without_altgr.KeysymAt(24, Keymap::kAltGrLevel), kNoSymbol);
  const Keymap german(GermanKeys());
  EXPECT_EQ(german.altgr_keycode(), 108);
  EXPECT_EQ(german.KeysymAt(24, Keymap::kAltGrLevel), XK_at);
}

TEST(Keymap, FindAnswersTheLowestLevel) {
  const Keymap german(GermanKeys());
  const auto euro = german.Find(XK_EuroSign);
  ASSERT_TRUE(euro);
  EXPECT_EQ(euro->keycode, 26);
  EXPECT_EQ(euro->level, Keymap::kAltGrLevel);
  EXPECT_FALSE(german.Find(XK_copyright));
}

TEST(Keymap, MapVirtualKey) {
  const Keymap us(UsKeys());
  EXPECT_EQ(us.MapVirtualKey('A', MAPVK_VK_TO_CHAR), 'A');
  EXPECT_EQ(us.MapVirtualKey(0xBA, MAPVK_VK_TO_CHAR), ';');
  EXPECT_EQ(us.MapVirtualKey('A', MAPVK_VK_TO_VSC), 0x1Eu) << "keycode 38 less 8";
  EXPECT_EQ(us.MapVirtualKey(VK_RETURN, MAPVK_VK_TO_CHAR), 13u);
  EXPECT_EQ(us.MapVirtualKey(0x26, MAPVK_VK_TO_VSC), 0x48u) << "Up, not on this keymap";
}

TEST(Keymap, ScanCodesAndExtendedKeys) {
  EXPECT_EQ(ScanCodeOf(38, 'A'), 0x1E);
  EXPECT_EQ(ScanCodeOf(111, 0x26), 0x48) << "Up: the PC scan code, not the Linux key code";
  EXPECT_TRUE(IsExtendedKeycode(111));
  EXPECT_TRUE(IsExtendedKeycode(104)) << "the numeric pad's Enter";
  EXPECT_FALSE(IsExtendedKeycode(36));
}

}  // namespace
}  // namespace platform::x11
