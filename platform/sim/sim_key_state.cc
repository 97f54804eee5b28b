#include "platform/sim/sim_key_state.h"

namespace platform::sim {

void SimKeyState::Apply(KeyView view, std::uint8_t vk, bool up) {
  Key& key = Of(view)[vk];
  if (!up && !key.down) key.toggled = !key.toggled;
  key.down = !up;
}

bool SimKeyState::IsDown(KeyView view, int vk) const {
  return vk >= 0 && vk < 256 && Of(view)[static_cast<std::size_t>(vk)].down;
}

bool SimKeyState::IsToggled(KeyView view, int vk) const {
  return vk >= 0 && vk < 256 && Of(view)[static_cast<std::size_t>(vk)].toggled;
}

std::int16_t SimKeyState::Value(KeyView view, int vk) const {
  int value = IsDown(view, vk) ? -128 : 0;  // 0xFF80, as the system answers for a key held down
  if (IsToggled(view, vk)) value |= 1;
  return static_cast<std::int16_t>(value);
}

std::vector<int> SimKeyState::KeysDown(KeyView view) const {
  std::vector<int> down;
  for (int vk = 0; vk < 256; ++vk) {
    if (IsDown(view, vk)) down.push_back(vk);
  }
  return down;
}

}  // namespace platform::sim
