// The current keyboard layout, as VkKeyScan and MapVirtualKey report it: which key and shift
// state type a character, and which character a key types.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace platform {

class KeyboardLayout {
 public:
  virtual ~KeyboardLayout() = default;
  // Low byte: virtual key; high byte: shift state (1 Shift, 2 Ctrl, 4 Alt); -1 when no key
  // of the layout types the character.
  virtual std::int16_t VkKeyScan(std::uint8_t character) const = 0;
  // MAPVK_VK_TO_CHAR: the unshifted character of a key (letters in upper case), 0 for none.
  // MAPVK_VK_TO_VSC: the scan code of a key.
  virtual UINT MapVirtualKey(UINT code, UINT map_type) const = 0;
};

// The US keyboard layout, as a fixed table.
const KeyboardLayout& UsKeyboardLayout();

// The layout of the current desktop.
std::int16_t VkKeyScan(std::uint8_t character);
UINT MapVirtualKey(UINT code, UINT map_type);

}  // namespace platform
