// Key codes as the system stores them (virtual key and the Shift, Ctrl and Alt bits in one
// 16-bit value), and the shift flags the library uses inside.
#pragma once

#include "dll32/build_widths.h"
#include "platform/win_types.h"

namespace hook_library {

constexpr ShiftFlags kShiftFlag = 4;
constexpr ShiftFlags kCtrlFlag = 2;
constexpr ShiftFlags kAltFlag = 1;

struct UnpackedKeyCode {
  std::uint16_t vk = 0;
  ShiftFlags flags = 0;
};

// 0 for a virtual key of 256 or more.
KeyCode PackKeyCode(unsigned vk, ShiftFlags flags);
UnpackedKeyCode UnpackKeyCode(KeyCode code);
// The shift state of a key event: Shift and Ctrl from the key state, Alt from the key data.
ShiftFlags GetShiftFlags(platform::LPARAM key_data);

}  // namespace hook_library
