#include "engine/key_names.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/keyboard_layout.h"
#include "platform/sim/sim_desktop.h"

namespace engine {
namespace {

struct NamedKey {
  std::uint8_t vk;
  std::string name;
};

// Every key that a text names: the table's names, F1-F24, the letters and digits of the
// main keyboard, and the extra keys that carry names of our own.
std::vector<NamedKey> AllNamedKeys() {
  std::vector<NamedKey> keys = {
      {0x08, "BkSp"},  {0x09, "Tab"},      {0x0D, "Enter"}, {0x1B, "Esc"},     {0x20, "Space"},
      {0x21, "PgUp"},  {0x22, "PgDn"},     {0x23, "End"},   {0x24, "Home"},    {0x25, "Left"},
      {0x26, "Up"},    {0x27, "Right"},    {0x28, "Down"},  {0x2D, "Ins"},     {0x2E, "Del"},
      {0x13, "Pause"}, {0x14, "CapsLock"}, {0x2C, "PrtSc"}, {0x90, "NumLock"}, {0x91, "ScrollLock"},
  };
  for (int n = 1; n <= 24; ++n) {
    keys.push_back({static_cast<std::uint8_t>(0x6F + n), "F" + std::to_string(n)});
  }
  for (char c = 'A'; c <= 'Z'; ++c) keys.push_back({static_cast<std::uint8_t>(c), {c}});
  for (char c = '0'; c <= '9'; ++c) keys.push_back({static_cast<std::uint8_t>(c), {c}});
  return keys;
}

struct Modifiers {
  KeyCode bits;
  const char* prefix;
};
constexpr Modifiers kAllModifiers[] = {
    {0, ""},
    {kShiftBit, "Shift+"},
    {kCtrlBit, "Ctrl+"},
    {kAltBit, "Alt+"},
    {kShiftBit | kCtrlBit, "Shift+Ctrl+"},
    {kShiftBit | kAltBit, "Shift+Alt+"},
    {kCtrlBit | kAltBit, "Ctrl+Alt+"},
    {kShiftBit | kCtrlBit | kAltBit, "Shift+Ctrl+Alt+"},
};

TEST(KeyNames, EveryNamedKeyWithEveryModifierRoundTrips) {
  for (const NamedKey& key : AllNamedKeys()) {
    for (const Modifiers& modifiers : kAllModifiers) {
      const auto code = static_cast<KeyCode>(key.vk | modifiers.bits);
      const std::string text = std::string(modifiers.prefix) + key.name;
      EXPECT_EQ(KeyCodeToText(code), text) << std::hex << code;
      EXPECT_EQ(ParseKeyName(text), code) << text;
    }
  }
}

// Any code's text reads back as the same code, as 0 when the key has no name, or as
// another key that carries the same text (the keypad's digits read as the main keyboard's).
TEST(KeyNames, EveryCodesTextReadsBackAsAKeyWithTheSameText) {
  for (int vk = 0; vk < 256; ++vk) {
    for (const Modifiers& modifiers : kAllModifiers) {
      const auto code = static_cast<KeyCode>(vk | modifiers.bits);
      const std::string text = KeyCodeToText(code);
      const KeyCode read = ParseKeyName(text);
      if (KeyCodeToText(static_cast<KeyCode>(vk)).empty()) {
        EXPECT_EQ(text, modifiers.prefix) << std::hex << code;
        EXPECT_EQ(read, 0) << text;
      } else if (read != code) {
        EXPECT_EQ(KeyCodeToText(read), text) << std::hex << code;
      }
    }
  }
}

TEST(KeyNames, TextsOfKeysWithoutAName) {
  struct Case {
    KeyCode code;
    const char* text;
    KeyCode read_back;
  };
  const Case cases[] = {
      {0, "", 0},
      {0x6C, "", 0},  // keypad separator
      {0x10, "", 0},  // the Shift key itself
      {0x406C, "Ctrl+", 0},
      {0xA0FF, "Shift+Alt+", 0},
      {0x65, "5", 0x35},  // keypad 5 reads as the main keyboard's
      {0x6E, ".", 0xBE},  // keypad decimal reads as the period key
      {0x6A, "*", 0x6A},  // keypad operators keep their keys
      {0xBD, "-", 0x6D},  // the main minus reads as the keypad's (found first)
      {0xBA, ";", 0xBA},  // punctuation of the main keyboard, found through the layout
      {0x20BB, "Shift+=", 0x20BB},
      {0x40C0, "Ctrl+`", 0x40C0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyCodeToText(c.code), c.text) << std::hex << c.code;
    EXPECT_EQ(ParseKeyName(c.text), c.read_back) << c.text;
  }
}

TEST(KeyNames, ParseKeyNameWithTheUsLayout) {
  struct Case {
    const char* text;
    KeyCode code;
  };
  const Case cases[] = {
      {"F10", 0x79},
      {"Shift+Ins", 0x202D},
      {"shift+ins", 0x202D},
      {"SHIFT+INS", 0x202D},
      {"^A", 0x4041},
      {"^a", 0x4041},
      {"Ctrl+Alt+Del", 0xC02E},
      {"Alt+Shift+F1", 0xA070},
      {"Ctrl+Ctrl+A", 0x4041},  // a repeated prefix changes nothing
      {"^Ctrl+A", 0x4041},
      {"ctrl+shift+a", 0x6041},  // prefixes in any order
      {"Alt+^Shift+z", 0xE05A},
      {"bksp", 0x08},
      {"F24", 0x87},
      {"a", 0x41},
      {"5", 0x35},
      {".", 0xBE},
      {"Ctrl+.", 0x40BE},
      {"-", 0x6D},
      {"+", 0x6B},
      {"Ctrl++", 0x406B},
      {"*", 0x6A},
      {"/", 0x6F},
      {";", 0xBA},
      {"Ctrl+;", 0x40BA},
      {"!", 0x2031},        // Shift added by the layout
      {"Shift+!", 0x2031},  // and written too: no change
      {"Ctrl+:", 0x60BA},   // Ctrl written, Shift from the layout
      {"~", 0x20C0},
      {" a", 0x41},  // trimmed before the layout is asked
      {"\ta\t", 0x41},
      {" .", 0xBE},
      // Texts that name no key.
      {" F10", 0},
      {"F10 ", 0},
      {"", 0},
      {"Shift+", 0},
      {"Ctrl+Alt+", 0},
      {"^", 0},
      {"F0", 0},
      {"F25", 0},
      {"F01", 0},
      {"Enter2", 0},
      {"nosuchkey", 0},
      {"Shift+ F10", 0},
      {"\xE9", 0},  // no key of the US layout types it
      {" ", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseKeyName(c.text), c.code) << '"' << c.text << '"';
  }
}

TEST(KeyNames, PrefixesAreWrittenShiftCtrlAlt) {
  EXPECT_EQ(KeyCodeToText(0xE041), "Shift+Ctrl+Alt+A");
  EXPECT_EQ(KeyCodeToText(0xA070), "Shift+Alt+F1");
  EXPECT_EQ(KeyCodeToText(0x202D), "Shift+Ins");
  // Bits outside the modifiers and the key are not shown.
  EXPECT_EQ(KeyCodeToText(0x0141), "A");
}

// A layout of our own: the US layout with characters that need the other shift states, and
// no characters on the keypad.
class TestLayout : public platform::KeyboardLayout {
 public:
  std::int16_t VkKeyScan(std::uint8_t character) const override {
    switch (character) {
      case 0xA7:
        return 0x0332;  // Shift+Ctrl+2
      case 0xB5:
        return 0x0433;  // Alt+3
      case 0xB0:
        return 0x0534;  // Shift+Alt+4
      case 0x80:
        return 0x0645;  // AltGr+E
      case 0xB2:
        return 0x0736;  // Shift+AltGr+6
      case 0xB3:
        return 0x0837;  // a state a KeyCode cannot hold
      default:
        return platform::UsKeyboardLayout().VkKeyScan(character);
    }
  }
  platform::UINT MapVirtualKey(platform::UINT code, platform::UINT map_type) const override {
    if (map_type == platform::MAPVK_VK_TO_CHAR && code >= 0x60 && code <= 0x6F) return 0;
    return platform::UsKeyboardLayout().MapVirtualKey(code, map_type);
  }
};

class TestLayoutDesktop : public platform::sim::SimDesktop {
 public:
  const platform::KeyboardLayout& keyboard_layout() override { return layout_; }

 private:
  TestLayout layout_;
};

class KeyNamesOtherLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = platform::InstallDesktop(std::make_unique<TestLayoutDesktop>());
  }
  void TearDown() override { platform::InstallDesktop(std::move(previous_)); }

 private:
  std::unique_ptr<platform::Desktop> previous_;
};

TEST_F(KeyNamesOtherLayout, ShiftStatesOfTheLayoutBecomeModifiers) {
  struct Case {
    const char* text;
    KeyCode code;
  };
  const Case cases[] = {
      {"\xA7", 0x6032}, {"\xB5", 0x8033}, {"\xB0", 0xA034},       {"\x80", 0xC045},
      {"\xB2", 0xE036}, {"\xB3", 0x0037}, {"Shift+\x80", 0xE045},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseKeyName(c.text), c.code) << std::hex << int(c.text[0] & 0xFF);
  }
}

TEST_F(KeyNamesOtherLayout, KeypadKeysKeepTheirNamesWithoutCharacters) {
  EXPECT_EQ(KeyCodeToText(0x65), "5");
  EXPECT_EQ(KeyCodeToText(0x406B), "Ctrl++");
  EXPECT_EQ(ParseKeyName("Ctrl++"), 0x406B);
  EXPECT_EQ(ParseKeyName("5"), 0x35);
  EXPECT_EQ(ParseKeyName("."), 0xBE);
}

}  // namespace
}  // namespace engine
