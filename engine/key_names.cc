#include "engine/key_names.h"

#include <array>
#include <iterator>
#include <string>

#include "engine/utilities.h"
#include "platform/ansi_text.h"
#include "platform/keyboard_layout.h"

namespace engine {
namespace {

struct NamedKey {
  std::uint8_t vk;
  std::string_view name;
};

// Names of the keys that type no character of their own. The keypad's digits and operators
// are here for a layout that reports no character for them. Pause, CapsLock, PrtSc,
// NumLock and ScrollLock carry names of our own, so that a hot key set to one of them is
// shown and stored as a text that reads back. F1-F24 are made by KeyName.
constexpr NamedKey kKeyNames[] = {
    {0x08, "BkSp"},  {0x09, "Tab"},   {0x0D, "Enter"}, {0x13, "Pause"},   {0x14, "CapsLock"},
    {0x1B, "Esc"},   {0x20, "Space"}, {0x21, "PgUp"},  {0x22, "PgDn"},    {0x23, "End"},
    {0x24, "Home"},  {0x25, "Left"},  {0x26, "Up"},    {0x27, "Right"},   {0x28, "Down"},
    {0x2C, "PrtSc"}, {0x2D, "Ins"},   {0x2E, "Del"},   {0x60, "0"},       {0x61, "1"},
    {0x62, "2"},     {0x63, "3"},     {0x64, "4"},     {0x65, "5"},       {0x66, "6"},
    {0x67, "7"},     {0x68, "8"},     {0x69, "9"},     {0x6A, "*"},       {0x6B, "+"},
    {0x6D, "-"},     {0x6E, "."},     {0x6F, "/"},     {0x90, "NumLock"}, {0x91, "ScrollLock"},
};

constexpr std::uint8_t kFirstFunctionKey = 0x70;  // F1
constexpr std::uint8_t kLastFunctionKey = 0x87;   // F24
// The keys whose texts are compared when a text is read.
constexpr std::uint8_t kFirstReadKey = 0x08;
constexpr std::uint8_t kLastReadKey = 0x87;
// The keypad's decimal key: what "." reads as before it is looked up on the main keyboard.
constexpr std::uint8_t kKeypadDecimal = 0x6E;

struct ModifierPrefix {
  std::string_view text;
  KeyCode bit;
};

// In the order they are tried when reading; "^" is read as Ctrl but never written.
constexpr ModifierPrefix kReadPrefixes[] = {
    {"Shift+", kShiftBit}, {"^", kCtrlBit}, {"Ctrl+", kCtrlBit}, {"Alt+", kAltBit}};
// In the order they are written.
constexpr ModifierPrefix kWritePrefixes[] = {
    {"Shift+", kShiftBit}, {"Ctrl+", kCtrlBit}, {"Alt+", kAltBit}};

char UpperAz(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Key texts and prefixes compare without regard to the case of A-Z only.
bool SameTextAz(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAz(a[i]) != UpperAz(b[i])) return false;
  }
  return true;
}

bool StartsWithAz(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameTextAz(text.substr(0, prefix.size()), prefix);
}

// Removes the leading modifier prefixes of text and answers their bits.
KeyCode StripModifierPrefixes(std::string_view& text) {
  KeyCode modifiers = 0;
  bool stripped = true;
  while (stripped) {
    stripped = false;
    for (const ModifierPrefix& prefix : kReadPrefixes) {
      if (StartsWithAz(text, prefix.text)) {
        text.remove_prefix(prefix.text.size());
        modifiers = static_cast<KeyCode>(modifiers | prefix.bit);
        stripped = true;
        break;
      }
    }
  }
  return modifiers;
}

// The character a key types without Shift in the current layout, upper case; 0 for none
// (control characters and the blank are not characters here).
char KeyCharacter(std::uint8_t vk) {
  const platform::UINT c = platform::MapVirtualKey(vk, platform::MAPVK_VK_TO_CHAR);
  if (c < 33 || c > 255) return 0;
  return platform::AnsiUpperChar(static_cast<char>(c));
}

// kKeyNames indexed by virtual key.
constexpr std::array<std::string_view, 256> MakeNameOfKey() {
  std::array<std::string_view, 256> names{};
  for (const NamedKey& key : kKeyNames) names[key.vk] = key.name;
  return names;
}
constexpr std::array<std::string_view, 256> kNameOfKey = MakeNameOfKey();

std::string_view TableName(std::uint8_t vk) { return kNameOfKey[vk]; }

// The text of a key without modifiers: its character, else its name; empty for neither.
std::string KeyName(std::uint8_t vk) {
  if (const char c = KeyCharacter(vk); c != 0) return std::string(1, c);
  if (vk >= kFirstFunctionKey && vk <= kLastFunctionKey) {
    return "F" + std::to_string(vk - kFirstFunctionKey + 1);
  }
  return std::string(TableName(vk));
}

// The function key that name (F1-F24, written without leading zeros) stands for; 0 for none.
std::uint8_t FunctionKeyNamed(std::string_view name) {
  if (name.size() < 2 || name.size() > 3 || UpperAz(name[0]) != 'F' || name[1] == '0') return 0;
  int number = 0;
  for (const char c : name.substr(1)) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > kLastFunctionKey - kFirstFunctionKey + 1) return 0;
  return static_cast<std::uint8_t>(kFirstFunctionKey + number - 1);
}

// The key whose text (KeyName) equals name, case of A-Z ignored; 0 for none. Keys
// 0x08-0x87 are tried from the lowest; above them only the keys named in the table, since
// the keys there that type characters are found through the layout by ParseKeyName.
std::uint8_t KeyNamed(std::string_view name) {
  if (name.empty()) return 0;
  if (name.size() == 1) {
    // Only a key's character or a one-character name can match.
    const char wanted = UpperAz(name[0]);
    for (int vk = kFirstReadKey; vk <= kLastReadKey; ++vk) {
      const auto key = static_cast<std::uint8_t>(vk);
      if (const char c = KeyCharacter(key); c != 0) {
        if (UpperAz(c) == wanted) return key;
      } else if (const std::string_view table = TableName(key);
                 table.size() == 1 && UpperAz(table[0]) == wanted) {
        return key;
      }
    }
    return 0;
  }
  // A longer name belongs to one key at most; it is that key's text unless the layout
  // gives the key a character, which then is its text.
  std::uint8_t key = FunctionKeyNamed(name);
  for (auto it = std::begin(kKeyNames); key == 0 && it != std::end(kKeyNames); ++it) {
    if (it->name.size() > 1 && SameTextAz(it->name, name)) key = it->vk;
  }
  return key != 0 && KeyCharacter(key) == 0 ? key : 0;
}

// The class library's reading of a shortcut text: prefixes, then a key text, untrimmed.
KeyCode ReadShortCutText(std::string_view text) {
  const KeyCode modifiers = StripModifierPrefixes(text);
  const std::uint8_t vk = KeyNamed(text);
  return vk == 0 ? 0 : static_cast<KeyCode>(modifiers | vk);
}

// The modifiers that VkKeyScan's shift state asks for (1 Shift, 2 Ctrl, 4 Alt; Ctrl+Alt
// is AltGr). States above 7 name keyboard states that a KeyCode cannot hold.
KeyCode ModifiersOfShiftState(int state) {
  if (state < 0 || state > 7) return 0;
  KeyCode modifiers = 0;
  if ((state & 1) != 0) modifiers |= kShiftBit;
  if ((state & 2) != 0) modifiers |= kCtrlBit;
  if ((state & 4) != 0) modifiers |= kAltBit;
  return modifiers;
}

}  // namespace

std::string KeyCodeToText(KeyCode code) {
  std::string text;
  for (const ModifierPrefix& prefix : kWritePrefixes) {
    if ((code & prefix.bit) != 0) text += prefix.text;
  }
  text += KeyName(static_cast<std::uint8_t>(code & 0xFF));
  return text;
}

KeyCode ParseKeyName(std::string_view text) {
  const KeyCode code = ReadShortCutText(text);
  const auto key = static_cast<std::uint8_t>(code & 0xFF);
  if (key != 0 && key != kKeypadDecimal) return code;

  // A single character the texts above do not name (a punctuation key of the main keyboard,
  // a character that needs Shift or AltGr, or "." for the main keyboard's period) is looked
  // up in the layout, which adds the modifiers it needs to those written.
  const std::string trimmed = TrimBlanks(text);
  std::string_view rest = trimmed;
  const KeyCode modifiers = StripModifierPrefixes(rest);
  if (rest.size() != 1) return code;
  const std::int16_t scan = platform::VkKeyScan(static_cast<std::uint8_t>(rest[0]));
  if (scan == -1) return code;
  const int shift_state = (scan >> 8) & 0xFF;
  return static_cast<KeyCode>((scan & 0xFF) | modifiers | ModifiersOfShiftState(shift_state));
}

}  // namespace engine
