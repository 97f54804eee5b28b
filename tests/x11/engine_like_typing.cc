#include "tests/x11/engine_like_typing.h"

#include <cstdio>

#include "platform/hooks.h"
#include "platform/keyboard_layout.h"

namespace platform::x11::testing {
namespace {

void Add(std::vector<EngineKeyEvent>& events, std::uint8_t vk, UINT message) {
  events.push_back({message, vk});
}

void AddTap(std::vector<EngineKeyEvent>& events, std::uint8_t vk, bool system) {
  Add(events, vk, system ? WM_SYSKEYDOWN : WM_KEYDOWN);
  Add(events, vk, system ? WM_SYSKEYUP : WM_KEYUP);
}

void AddAltNumpad(std::vector<EngineKeyEvent>& events, std::uint8_t character) {
  char digits[8] = {};
  std::snprintf(digits, sizeof digits, "%04d", character);
  Add(events, VK_MENU, WM_SYSKEYDOWN);
  for (const char* d = digits; *d != '\0'; ++d) {
    AddTap(events, static_cast<std::uint8_t>(VK_NUMPAD0 + (*d - '0')), true);
  }
  Add(events, VK_MENU, WM_KEYUP);
}

void AddCharacter(std::vector<EngineKeyEvent>& events, std::uint8_t character) {
  const std::int16_t scan = VkKeyScan(character);
  if (scan == -1) {
    AddAltNumpad(events, character);
    return;
  }
  const auto vk = static_cast<std::uint8_t>(scan & 0xFF);
  const int shift_state = (scan >> 8) & 0xFF;
  const bool shift = shift_state == 1 || shift_state == 7;
  const bool ctrl_alt = shift_state == 6 || shift_state == 7;
  if (ctrl_alt) Add(events, VK_CONTROL, WM_KEYDOWN);
  if (shift) Add(events, VK_SHIFT, WM_KEYDOWN);
  if (ctrl_alt) Add(events, VK_MENU, WM_KEYDOWN);
  AddTap(events, vk, false);
  if (ctrl_alt) Add(events, VK_MENU, WM_KEYUP);
  if (shift) Add(events, VK_SHIFT, WM_KEYUP);
  if (ctrl_alt) Add(events, VK_CONTROL, WM_KEYUP);
}

}  // namespace

std::vector<EngineKeyEvent> EngineLikeEvents(std::string_view text) {
  std::vector<EngineKeyEvent> events;
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == '\n') continue;
    if (byte == '\r') {
      AddTap(events, VK_RETURN, false);
    } else {
      AddCharacter(events, byte);
    }
  }
  return events;
}

void TypeWithKeybdEvent(const std::vector<EngineKeyEvent>& events) {
  for (const EngineKeyEvent& event : events) {
    const bool up = event.message == WM_KEYUP || event.message == WM_SYSKEYUP;
    keybd_event(event.vk, static_cast<std::uint8_t>(MapVirtualKey(event.vk, MAPVK_VK_TO_VSC)),
                up ? KEYEVENTF_KEYUP : 0, 0);
  }
}

}  // namespace platform::x11::testing
