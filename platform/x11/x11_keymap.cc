#include "platform/x11/x11_keymap.h"

#include <X11/keysym.h>

#include "platform/keyboard_layout.h"
#include "platform/x11/x11_keysyms.h"

namespace platform::x11 {
namespace {

// Windows' virtual keys for the punctuation keys of a PC keyboard.
constexpr std::uint8_t kPunctuationKeys[] = {0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0,
                                             0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE2};
// Virtual keys Windows leaves to keyboard makers, for keys no other rule names.
constexpr std::uint8_t kSpareVirtualKeys[] = {0xE1, 0xE3, 0xE4, 0xE6, 0xE9, 0xEA, 0xEB, 0xEC,
                                              0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4,
                                              0xF5, 0x92, 0x93, 0x94, 0x95, 0x96};
constexpr std::uint8_t kFirstKeycode = 8;
// Below this, an X keycode less 8 is the PC scan code of the key.
constexpr unsigned kLastPlainScanCode = 0x58;
// The extended keys' X keycodes less 8 (their Linux key codes) lie in this range.
constexpr unsigned kFirstExtendedCode = 96;
constexpr unsigned kLastExtendedCode = 127;
// The scan code of the 102nd key (between left Shift and Z), which US keyboards lack.
constexpr unsigned kKey102Scan = 0x56;

bool IsPunctuationKey(std::uint8_t vk) {
  for (std::uint8_t key : kPunctuationKeys) {
    if (key == vk) return true;
  }
  return false;
}

// The punctuation key a US keyboard has at a scan code, 0 for none.
std::uint8_t UsPunctuationKeyAt(unsigned scan) {
  if (scan == kKey102Scan) return 0xE2;
  for (std::uint8_t vk : kPunctuationKeys) {
    if (UsKeyboardLayout().MapVirtualKey(vk, MAPVK_VK_TO_VSC) == scan) return vk;
  }
  return 0;
}

// The virtual key of a character key that is neither a letter nor a digit: the key that has
// the character on a US keyboard, else the one at the same place, else one left free.
class PunctuationAssigner {
 public:
  std::uint8_t Assign(std::uint8_t character, std::uint8_t keycode) {
    const std::int16_t us = UsKeyboardLayout().VkKeyScan(character);
    if (us != -1 && Take(static_cast<std::uint8_t>(us & 0xFF))) return us & 0xFF;
    if (keycode >= kFirstKeycode && Take(UsPunctuationKeyAt(keycode - kFirstKeycode))) {
      return UsPunctuationKeyAt(keycode - kFirstKeycode);
    }
    for (std::uint8_t vk : kSpareVirtualKeys) {
      if (Take(vk)) return vk;
    }
    return 0;
  }

  void Reserve(std::uint8_t vk) { taken_[vk] = true; }

 private:
  bool Take(std::uint8_t vk) {
    if (vk == 0 || taken_[vk] || (!IsPunctuationKey(vk) && !IsSpare(vk))) return false;
    taken_[vk] = true;
    return true;
  }
  static bool IsSpare(std::uint8_t vk) {
    for (std::uint8_t spare : kSpareVirtualKeys) {
      if (spare == vk) return true;
    }
    return false;
  }

  std::array<bool, 256> taken_{};
};

// Letters, digits and the space bar keep the virtual keys they have on every layout.
std::uint8_t FixedVirtualKeyOfCharacter(std::uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return c;
  return 0;
}

bool IsKeypadKeysym(KeySym keysym) { return keysym >= XK_KP_Space && keysym <= XK_KP_Equal; }

std::int16_t ShiftStateOfLevel(int level) {
  static constexpr std::int16_t kStates[] = {0, 0x100, 0x600, 0x700};
  return kStates[level];
}

}  // namespace

std::uint8_t ScanCodeOf(std::uint8_t keycode, std::uint8_t vk) {
  if (keycode >= kFirstKeycode && keycode - kFirstKeycode <= kLastPlainScanCode) {
    return static_cast<std::uint8_t>(keycode - kFirstKeycode);
  }
  return static_cast<std::uint8_t>(UsKeyboardLayout().MapVirtualKey(vk, MAPVK_VK_TO_VSC));
}

bool IsExtendedKeycode(std::uint8_t keycode) {
  return keycode >= kFirstKeycode + kFirstExtendedCode &&
         keycode <= kFirstKeycode + kLastExtendedCode;
}

Keymap::Keymap(const std::vector<KeymapKey>& keys) {
  for (const KeymapKey& key : keys) {
    keys_[key.keycode] = key;
    if (key.levels[0] == XK_ISO_Level3_Shift && altgr_keycode_ == 0) altgr_keycode_ = key.keycode;
  }
  // A level counts only where a key can reach it: AltGr levels need an AltGr key.
  const int levels = altgr_keycode_ != 0 ? 4 : 2;
  for (int level = 0; level < levels; ++level) {
    for (const KeymapKey& key : keys_) {
      const KeySym keysym = key.levels[level];
      if (keysym != kNoSymbol && placements_.count(keysym) == 0) {
        placements_[keysym] = {key.keycode, level};
      }
    }
  }
  AssignVirtualKeys();
  for (int c = 0; c < 256; ++c) vk_scan_[c] = ScanCharacter(static_cast<std::uint8_t>(c));
}

void Keymap::AssignVirtualKeys() {
  PunctuationAssigner punctuation;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> punctuation_keys;  // keycode, character
  for (const KeymapKey& key : keys_) {
    const KeySym keysym = key.levels[0];
    std::uint8_t vk = 0;
    if (const auto function_vk = VirtualKeyOfFunctionKeysym(keysym)) {
      vk = *function_vk;
    } else if (const auto character = CharacterOfKeysym(keysym)) {
      vk = FixedVirtualKeyOfCharacter(*character);
      if (vk == 0) punctuation_keys.emplace_back(key.keycode, *character);
    }
    vk_of_keycode_[key.keycode] = vk;
    if (const auto numpad = VirtualKeyOfFunctionKeysym(key.num_lock)) {
      numpad_vk_of_keycode_[key.keycode] = *numpad >= 0x60 && *numpad <= 0x6F ? *numpad : vk;
    }
    punctuation.Reserve(vk);
  }
  for (const auto& [keycode, character] : punctuation_keys) {
    vk_of_keycode_[keycode] = punctuation.Assign(character, keycode);
  }
  // Keys of the main block before those of the numeric pad (Home, not the pad's 7 without
  // Num Lock), then the lowest keycode.
  for (const bool keypad : {true, false}) {
    for (int keycode = 255; keycode >= kFirstKeycode; --keycode) {
      if (IsKeypadKeysym(keys_[keycode].levels[0]) != keypad) continue;
      for (std::uint8_t vk : {numpad_vk_of_keycode_[keycode], vk_of_keycode_[keycode]}) {
        if (vk != 0) keycode_of_vk_[vk] = static_cast<std::uint8_t>(keycode);
      }
    }
  }
}

std::uint8_t Keymap::VirtualKeyOf(std::uint8_t keycode, bool num_lock) const {
  if (num_lock && numpad_vk_of_keycode_[keycode] != 0) return numpad_vk_of_keycode_[keycode];
  return vk_of_keycode_[keycode];
}

KeySym Keymap::KeysymAt(std::uint8_t keycode, int level) const {
  if (level < 0 || level > 3) return kNoSymbol;
  if (level >= kAltGrLevel && altgr_keycode_ == 0) return kNoSymbol;
  return keys_[keycode].levels[level];
}

std::optional<Keymap::Placement> Keymap::Find(KeySym keysym) const {
  const auto it = placements_.find(keysym);
  if (it == placements_.end()) return std::nullopt;
  return it->second;
}

std::int16_t Keymap::ScanCharacter(std::uint8_t character) const {
  // Control characters come from the same keys on every layout.
  if (character < 0x20 || character == 0x7F) return UsKeyboardLayout().VkKeyScan(character);
  for (KeySym keysym : {KeysymOfCharacter(character), LegacyKeysymOfCharacter(character)}) {
    if (keysym == kNoSymbol) continue;
    const std::optional<Placement> placement = Find(keysym);
    if (!placement) continue;
    const std::uint8_t vk = vk_of_keycode_[placement->keycode];
    if (vk != 0) return static_cast<std::int16_t>(vk | ShiftStateOfLevel(placement->level));
  }
  return -1;
}

UINT Keymap::MapVirtualKey(UINT code, UINT map_type) const {
  const std::uint8_t keycode = code < 256 ? keycode_of_vk_[code] : 0;
  if (keycode == 0) return UsKeyboardLayout().MapVirtualKey(code, map_type);
  if (map_type == MAPVK_VK_TO_VSC) {
    const unsigned scan = keycode - kFirstKeycode;
    if (scan >= 1 && scan <= kLastPlainScanCode) return scan;
  } else if (map_type == MAPVK_VK_TO_CHAR) {
    if (const auto character = CharacterOfKeysym(keys_[keycode].levels[0])) {
      const std::uint8_t c = *character;
      return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    }
  }
  return UsKeyboardLayout().MapVirtualKey(code, map_type);
}

}  // namespace platform::x11
