// The key events the typing engine makes for a text, for tests and benchmarks of the X11
// desktop that type as the hook library does: per character its key with Shift or Ctrl+Alt
// (AltGr) as VkKeyScan says, CR as Enter, LF skipped, and Alt with the four-digit code on
// the numeric pad for a character no key types.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

namespace platform::x11::testing {

struct EngineKeyEvent {
  UINT message = 0;  // WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP
  std::uint8_t vk = 0;
};

// Over the current desktop's keyboard layout.
std::vector<EngineKeyEvent> EngineLikeEvents(std::string_view text);
// keybd_event for each, as the 32-bit hook library types.
void TypeWithKeybdEvent(const std::vector<EngineKeyEvent>& events);
inline void TypeLikeTheEngine(std::string_view text) { TypeWithKeybdEvent(EngineLikeEvents(text)); }

}  // namespace platform::x11::testing
