// A snapshot of the keyboard's keymap in its current group, seen as Windows sees a keyboard
// layout: a virtual key for every key, VkKeyScan and MapVirtualKey, and where each keysym
// lies for typing it. Built from the live keymap (x11_keymap_reader.h) or, in tests, from a
// table; it never changes, a new keymap gives a new snapshot.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/win_types.h"
#include "platform/x11/x11_keysyms.h"

namespace platform::x11 {

// What one keycode types at the four levels of the current group (none, Shift, AltGr,
// Shift+AltGr), and at the first level with Num Lock on (the numeric pad's digits).
struct KeymapKey {
  std::uint8_t keycode = 0;
  std::array<KeySym, 4> levels{};
  KeySym num_lock = kNoSymbol;
  bool operator==(const KeymapKey&) const = default;
};

// Where a key lies on a PC keyboard, as Windows reports it in the key data: its scan code
// and whether it is one of the extended keys (the arrows and the block above them, the
// right Ctrl and Alt, the numeric pad's Enter and /).
std::uint8_t ScanCodeOf(std::uint8_t keycode, std::uint8_t vk);
bool IsExtendedKeycode(std::uint8_t keycode);

class Keymap {
 public:
  static constexpr int kShiftLevel = 1;
  static constexpr int kAltGrLevel = 2;

  struct Placement {
    std::uint8_t keycode = 0;
    int level = 0;
  };

  explicit Keymap(const std::vector<KeymapKey>& keys);

  // The virtual key of a keycode, 0 for a key that has none.
  std::uint8_t VirtualKeyOf(std::uint8_t keycode, bool num_lock) const;
  // The keycode that gives a virtual key, 0 when no key does.
  std::uint8_t KeycodeOf(std::uint8_t vk) const { return keycode_of_vk_[vk]; }
  KeySym KeysymAt(std::uint8_t keycode, int level) const;
  // The key and level that type a keysym: the lowest level, then the lowest keycode.
  std::optional<Placement> Find(KeySym keysym) const;
  // The AltGr key (ISO_Level3_Shift), 0 when the keymap has none.
  std::uint8_t altgr_keycode() const { return altgr_keycode_; }

  // Low byte the virtual key, high byte 1 Shift, 6 Ctrl+Alt (AltGr), 7 both; -1 when no key
  // types the character.
  std::int16_t VkKeyScan(std::uint8_t character) const { return vk_scan_[character]; }
  UINT MapVirtualKey(UINT code, UINT map_type) const;

  // Whether another snapshot describes the same keys.
  bool SameKeysAs(const Keymap& other) const { return keys_ == other.keys_; }

 private:
  void AssignVirtualKeys();
  std::int16_t ScanCharacter(std::uint8_t character) const;

  std::array<KeymapKey, 256> keys_{};
  std::array<std::uint8_t, 256> vk_of_keycode_{};
  std::array<std::uint8_t, 256> numpad_vk_of_keycode_{};
  std::array<std::uint8_t, 256> keycode_of_vk_{};
  std::array<std::int16_t, 256> vk_scan_{};
  std::unordered_map<KeySym, Placement> placements_;
  std::uint8_t altgr_keycode_ = 0;
};

}  // namespace platform::x11
