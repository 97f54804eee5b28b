#include "platform/x11/x11_key_state.h"

#include "platform/hooks.h"

namespace platform::x11 {
namespace {

constexpr std::int16_t kDownBit = static_cast<std::int16_t>(0x8000);

bool IsLockKey(int vk) { return vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL; }

}  // namespace

bool KeyState::Apply(KeySource source, std::uint8_t vk, bool down) {
  auto& table = source == KeySource::kUser ? user_ : injected_;
  const bool was_down = table[vk].exchange(down ? 1 : 0) != 0;
  // A key is up once either side lets go of it: the program's release of a key the user
  // holds, or the user's release of a key the program pressed again for them after a text.
  if (!down) (source == KeySource::kInjected ? user_ : injected_)[vk] = 0;
  if (down && !was_down && !IsLockKey(vk)) toggled_[vk] ^= 1;
  return was_down;
}

void KeyState::ReleaseInjected() {
  for (auto& key : injected_) key = 0;
}

bool KeyState::IsDown(std::uint8_t vk) const { return user_[vk] != 0 || injected_[vk] != 0; }

void KeyState::SetLocks(bool caps, bool num, bool scroll) {
  toggled_[VK_CAPITAL] = caps ? 1 : 0;
  toggled_[VK_NUMLOCK] = num ? 1 : 0;
  toggled_[VK_SCROLL] = scroll ? 1 : 0;
}

std::int16_t KeyState::Value(int vk) const {
  if (vk < 0 || vk > 255) return 0;
  const auto key = static_cast<std::uint8_t>(vk);
  std::int16_t value = toggled_[key] != 0 ? 1 : 0;
  if (IsDown(key)) value |= kDownBit;
  return value;
}

std::uint32_t KeyData(const KeyEventFacts& facts) {
  std::uint32_t data = 1 | (std::uint32_t{facts.scan} << 16);
  if (facts.extended) data |= 1u << 24;
  if (facts.alt_down) data |= kKeyDataAltDown;
  if (!facts.down || facts.was_down) data |= kKeyDataWasDown;
  if (!facts.down) data |= kKeyDataRelease;
  return data;
}

}  // namespace platform::x11
