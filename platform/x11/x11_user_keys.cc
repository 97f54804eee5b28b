#include "platform/x11/x11_user_keys.h"

#include "platform/hooks.h"

namespace platform::x11 {

bool UserKeys::Press(std::uint8_t keycode, bool num_lock) {
  const bool swallowed = Run(keycode, num_lock, true) != 0;
  swallowed_[keycode] = swallowed;
  return swallowed;
}

void UserKeys::Release(std::uint8_t keycode) { Run(keycode, false, false); }

bool UserKeys::TakeSwallowedRelease(std::uint8_t keycode) {
  const bool swallowed = swallowed_[keycode];
  swallowed_[keycode] = false;
  return swallowed;
}

long UserKeys::Run(std::uint8_t keycode, bool num_lock, bool down) {
  const bool was_down = down_[keycode];
  // A release names the key its press named, whatever Num Lock did meanwhile.
  const std::uint8_t vk =
      was_down ? vk_of_down_[keycode] : layout_.snapshot()->VirtualKeyOf(keycode, num_lock);
  down_[keycode] = down;
  vk_of_down_[keycode] = down ? vk : 0;
  if (vk == 0) return 0;
  keys_.Apply(KeySource::kUser, vk, down);
  const std::uint32_t data = KeyData(
      {ScanCodeOf(keycode, vk), IsExtendedKeycode(keycode), down, was_down, keys_.IsDown(VK_MENU)});
  return RunKeyboardHooks(HC_ACTION, vk, static_cast<LPARAM>(data));
}

void UserKeys::Reconcile(const std::bitset<256>& keycodes_down) {
  for (int i = 0; i < 256; ++i) {
    const auto keycode = static_cast<std::uint8_t>(i);
    if (down_[keycode] && !keycodes_down[keycode]) {
      Release(keycode);
    } else if (keycodes_down[keycode]) {
      if (!down_[keycode]) {
        down_[keycode] = true;
        vk_of_down_[keycode] = layout_.snapshot()->VirtualKeyOf(keycode, false);
      }
      if (vk_of_down_[keycode] != 0) keys_.Apply(KeySource::kUser, vk_of_down_[keycode], true);
    }
  }
}

}  // namespace platform::x11
