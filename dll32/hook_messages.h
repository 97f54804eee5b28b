// What the hook library tells the main window: the key states, the message numbers and the
// layout of their parameters. The main program's binding reads the same definitions.
#pragma once

#include <cstdint>

#include "platform/messages.h"
#include "platform/win_types.h"

namespace hook_library {

// Key states (GetFSMState / SetFSMState).
constexpr std::int8_t FSM_LISTEN = 1;
constexpr std::int8_t FSM_QUIET = 3;
constexpr std::int8_t FSM_TYPING = 4;
constexpr std::int8_t FSM_ENDTYPING = 5;
constexpr std::int8_t FSM_HOTKEYDOWN = 6;
constexpr std::int8_t FSM_HOTKEYUP = 8;

// The most bytes of text the typing engine takes at once (its text buffer); a longer text is
// cut there.
constexpr int kTextSize = 32500;

// Typing that has been handed over stays in FSM_ENDTYPING until its last event has come
// through the keyboard hook, and this long at most.
constexpr std::uint32_t kDrainTimeLimitMs = 500;

constexpr platform::UINT UM_HOOKKEY = platform::WM_USER + 100;
constexpr platform::UINT UM_STARTPLAYBACK = platform::WM_USER + 102;
constexpr platform::UINT UM_JAMMEDKEYDOWN = platform::WM_USER + 103;
constexpr platform::UINT UM_JAMMEDKEYUP = platform::WM_USER + 104;
constexpr platform::UINT UM_MOUSECLICKED = platform::WM_USER + 105;
constexpr platform::UINT UM_RETYPEKEY = platform::WM_USER + 107;

// UM_HOOKKEY's lParam says in its high word (bits 16 to 31) what happened to the key.
constexpr unsigned kHookKeyUp = 0;
constexpr unsigned kHookKeyDown = 1;
constexpr unsigned kHookKeyTriggerReleased = 2;

constexpr unsigned HookKeyKind(platform::LPARAM lparam) {
  return static_cast<unsigned>((static_cast<std::uint64_t>(lparam) >> 16) & 0xFFFF);
}

// The posted trigger release carries the window that had the focus, whole: its low word in
// the message's low word, as before, and the rest of it above the high word. Handles stay
// below 2^48 (the own-window tag is bit 40; foreign ids are 32-bit).
static_assert(platform::kOwnWindowTag < (platform::HWND{1} << 47));

constexpr platform::LPARAM TriggerReleaseParam(platform::HWND calling_window) {
  const std::uint64_t low = calling_window & 0xFFFF;
  const std::uint64_t rest = (calling_window >> 16) & 0xFFFFFFFF;
  return static_cast<platform::LPARAM>(low | (std::uint64_t{kHookKeyTriggerReleased} << 16) |
                                       (rest << 32));
}

constexpr platform::HWND TriggerReleaseWindow(platform::LPARAM lparam) {
  const auto bits = static_cast<std::uint64_t>(lparam);
  return (bits & 0xFFFF) | ((bits >> 32) << 16);
}

}  // namespace hook_library
