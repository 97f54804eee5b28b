#include "platform/desktop.h"

#include <cstdio>

#include "platform/sim/sim_desktop.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

std::unique_ptr<Desktop>& Installed() {
  static std::unique_ptr<Desktop> desktop;
  return desktop;
}

UserInterfaceHooks& Hooks() {
  static UserInterfaceHooks hooks;
  return hooks;
}

CursorShape& FallbackCursor() {
  static CursorShape shape = CursorShape::kDefault;
  return shape;
}

}  // namespace

Desktop& CurrentDesktop() {
  auto& desktop = Installed();
  if (!desktop) desktop = std::make_unique<sim::SimDesktop>();
  return *desktop;
}

std::unique_ptr<Desktop> InstallDesktop(std::unique_ptr<Desktop> desktop) {
  std::swap(Installed(), desktop);
  return desktop;
}

Clipboard& TheClipboard() { return CurrentDesktop().clipboard(); }

std::int16_t VkKeyScan(std::uint8_t character) {
  return CurrentDesktop().keyboard_layout().VkKeyScan(character);
}

UINT MapVirtualKey(UINT code, UINT map_type) {
  return CurrentDesktop().keyboard_layout().MapVirtualKey(code, map_type);
}

void MessageBeep(UINT type) { CurrentDesktop().MessageBeep(type); }

bool KeyHeldElsewhere(std::uint8_t vk, KeyModifiers modifiers) {
  return CurrentDesktop().KeyHeldElsewhere(vk, modifiers);
}

int MessageBox(std::string_view text, std::string_view caption, UINT type) {
  if (Hooks().message_box) return Hooks().message_box(text, caption, type);
  std::fprintf(stderr, "%s: %s\n", Cp1252ToUtf8(caption).c_str(), Cp1252ToUtf8(text).c_str());
  return 1;  // OK
}

CursorShape GetScreenCursor() {
  return Hooks().get_cursor ? Hooks().get_cursor() : FallbackCursor();
}

void SetScreenCursor(CursorShape shape) {
  if (Hooks().set_cursor) {
    Hooks().set_cursor(shape);
  } else {
    FallbackCursor() = shape;
  }
}

void SetUserInterfaceHooks(UserInterfaceHooks hooks) { Hooks() = std::move(hooks); }

}  // namespace platform
