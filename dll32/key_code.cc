#include "dll32/key_code.h"

#include "platform/hooks.h"

namespace hook_library {
namespace {
constexpr KeyCode kShiftBit = 0x2000;
constexpr KeyCode kCtrlBit = 0x4000;
constexpr KeyCode kAltBit = 0x8000;
constexpr KeyCode kVirtualKeyBits = 0x1FFF;
}  // namespace

KeyCode PackKeyCode(unsigned vk, ShiftFlags flags) {
  if (vk >= 256) return 0;
  unsigned code = vk;
  if ((flags & kShiftFlag) != 0) code |= kShiftBit;
  if ((flags & kCtrlFlag) != 0) code |= kCtrlBit;
  if ((flags & kAltFlag) != 0) code |= kAltBit;
  return static_cast<KeyCode>(code);
}

UnpackedKeyCode UnpackKeyCode(KeyCode code) {
  UnpackedKeyCode unpacked;
  unpacked.vk = static_cast<std::uint16_t>(code & kVirtualKeyBits);
  if ((code & kShiftBit) != 0) unpacked.flags |= kShiftFlag;
  if ((code & kCtrlBit) != 0) unpacked.flags |= kCtrlFlag;
  if ((code & kAltBit) != 0) unpacked.flags |= kAltFlag;
  return unpacked;
}

ShiftFlags GetShiftFlags(platform::LPARAM key_data) {
  ShiftFlags flags = 0;
  if (platform::GetKeyState(platform::VK_SHIFT) < 0) flags |= kShiftFlag;
  if (platform::GetKeyState(platform::VK_CONTROL) < 0) flags |= kCtrlFlag;
  if ((static_cast<std::uint32_t>(key_data) & platform::kKeyDataAltDown) != 0) flags |= kAltFlag;
  return flags;
}

}  // namespace hook_library
