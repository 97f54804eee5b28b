// The widths of the two builds of the hook library. QM16DLL keeps the 16-bit widths of its
// integers, messages and coordinates, QM32DLL the 32-bit ones; window handles are whole in
// both (the desktop's handles are 64-bit and are never cut).
#pragma once

#include <cstdint>

#if defined(QM_BUILD_16) == defined(QM_BUILD_32)
#error "Build the hook library with exactly one of QM_BUILD_16 and QM_BUILD_32"
#endif

namespace hook_library {

#if defined(QM_BUILD_16)
inline constexpr bool kBuild16 = true;
using HookInt = std::int16_t;     // int of the exports and of the text position
using HookUInt = std::uint16_t;   // messages of a KeyEvent, shift flags
using Coordinate = std::int16_t;  // caret position
#else
inline constexpr bool kBuild16 = false;
using HookInt = std::int32_t;
using HookUInt = std::uint32_t;
using Coordinate = std::int32_t;
#endif

using KeyCode =
    std::uint16_t;            // virtual key in the low byte, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt
using ShiftFlags = HookUInt;  // 4 Shift, 2 Ctrl, 1 Alt

}  // namespace hook_library
