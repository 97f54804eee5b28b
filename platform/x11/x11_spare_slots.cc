#include "platform/x11/x11_spare_slots.h"

#include <algorithm>

namespace platform::x11 {

SpareSlots::SpareSlots(std::vector<std::uint8_t> keycodes)
    : keycodes_(std::move(keycodes)), slots_(keycodes_.size() * kSlotsPerKeycode, kNoSymbol) {}

std::optional<SpareSlot> SpareSlots::Find(KeySym keysym) const {
  const auto it = bound_.find(keysym);
  if (it == bound_.end()) return std::nullopt;
  const std::size_t slot = it->second;
  return SpareSlot{keycodes_[slot / kSlotsPerKeycode],
                   static_cast<std::uint8_t>((slot % kSlotsPerKeycode) / kLevels),
                   static_cast<std::uint8_t>(slot % kLevels)};
}

std::optional<std::vector<std::uint8_t>> SpareSlots::Assign(const std::vector<KeySym>& keysyms) {
  std::vector<KeySym> missing;
  for (KeySym keysym : keysyms) {
    if (keysym != kNoSymbol && bound_.count(keysym) == 0 &&
        std::find(missing.begin(), missing.end(), keysym) == missing.end()) {
      missing.push_back(keysym);
    }
  }
  const auto free_slots =
      static_cast<std::size_t>(std::count(slots_.begin(), slots_.end(), kNoSymbol));
  if (missing.size() > free_slots) return std::nullopt;
  std::vector<std::uint8_t> changed;
  std::size_t slot = 0;
  for (KeySym keysym : missing) {
    while (slots_[slot] != kNoSymbol) ++slot;
    slots_[slot] = keysym;
    bound_[keysym] = slot;
    const std::uint8_t keycode = keycodes_[slot / kSlotsPerKeycode];
    if (std::find(changed.begin(), changed.end(), keycode) == changed.end()) {
      changed.push_back(keycode);
    }
  }
  return changed;
}

void SpareSlots::Clear() {
  std::fill(slots_.begin(), slots_.end(), kNoSymbol);
  bound_.clear();
}

std::array<KeySym, SpareSlots::kSlotsPerKeycode> SpareSlots::KeysymsOf(std::uint8_t keycode) const {
  std::array<KeySym, kSlotsPerKeycode> keysyms{};
  const auto it = std::find(keycodes_.begin(), keycodes_.end(), keycode);
  if (it == keycodes_.end()) return keysyms;
  const auto first = static_cast<std::size_t>(it - keycodes_.begin()) * kSlotsPerKeycode;
  std::copy_n(slots_.begin() + static_cast<std::ptrdiff_t>(first), kSlotsPerKeycode,
              keysyms.begin());
  return keysyms;
}

std::bitset<256> SpareSlots::bound_keycodes() const {
  std::bitset<256> bound;
  for (const auto& [keysym, slot] : bound_) bound[keycodes_[slot / kSlotsPerKeycode]] = true;
  return bound;
}

}  // namespace platform::x11
