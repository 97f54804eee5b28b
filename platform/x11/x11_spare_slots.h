// The places of the spare keycodes: keycodes the keymap leaves empty, each bound for a
// while to eight keysyms the keymap lacks (four groups, plain and with Shift). A keysym
// keeps its place while it is bound, so that keys already sent are never read with a
// different meaning.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/x11/x11_injection_plan.h"
#include "platform/x11/x11_keysyms.h"

namespace platform::x11 {

class SpareSlots {
 public:
  static constexpr int kGroups = 4;
  static constexpr int kLevels = 2;
  static constexpr int kSlotsPerKeycode = kGroups * kLevels;

  explicit SpareSlots(std::vector<std::uint8_t> keycodes);

  std::optional<SpareSlot> Find(KeySym keysym) const;
  // Gives each keysym not yet bound a free place; answers the keycodes whose bindings
  // changed (none when all were bound), or nothing when they do not all fit: then nothing
  // changes.
  std::optional<std::vector<std::uint8_t>> Assign(const std::vector<KeySym>& keysyms);
  // Forgets every binding.
  void Clear();

  // The keysyms of one keycode, group by group, plain then Shift.
  std::array<KeySym, kSlotsPerKeycode> KeysymsOf(std::uint8_t keycode) const;
  const std::vector<std::uint8_t>& keycodes() const { return keycodes_; }
  std::bitset<256> bound_keycodes() const;
  bool empty() const { return bound_.empty(); }
  std::size_t capacity() const { return keycodes_.size() * kSlotsPerKeycode; }

 private:
  std::vector<std::uint8_t> keycodes_;
  std::vector<KeySym> slots_;  // slot i: keycode i / 8, group (i % 8) / 2, level i % 2
  std::unordered_map<KeySym, std::size_t> bound_;
};

}  // namespace platform::x11
