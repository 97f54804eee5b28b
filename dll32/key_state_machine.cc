#include "dll32/key_state_machine.h"

#include "dll32/hook_state.h"
#include "dll32/key_code.h"
#include "dll32/reports.h"
#include "dll32/running_hook_calls.h"
#include "dll32/typing.h"
#include "platform/hooks.h"

namespace hook_library {
namespace {

using platform::LPARAM;
using platform::LRESULT;
using platform::WPARAM;

constexpr LRESULT kSwallow = 1;

// One key event as the keyboard hook receives it.
struct KeyEventData {
  std::uint16_t vk;
  std::uint32_t data;
  bool up() const { return (data & platform::kKeyDataRelease) != 0; }
  bool repeat() const { return !up() && (data & platform::kKeyDataWasDown) != 0; }
};

bool IsModifier(unsigned vk) {
  return vk == platform::VK_SHIFT || vk == platform::VK_CONTROL || vk == platform::VK_MENU;
}

// Keys that pass while the trigger is held: the modifiers, Pause and the lock keys.
bool PassesWhileTriggerHeld(unsigned vk) {
  return (vk >= platform::VK_SHIFT && vk <= platform::VK_CAPITAL) || vk == platform::VK_NUMLOCK ||
         vk == platform::VK_SCROLL;
}

bool IsMouseButtonMessage(platform::UINT message) { return message >= 0x201 && message <= 0x209; }

LRESULT Pass(int code, WPARAM wparam, LPARAM lparam) {
  return platform::CallNextHookEx(hookState.keyboardHook, code, wparam, lparam);
}

void NoteCaretPosition() {
  platform::POINT caret{};
  if (!platform::GetCaretPos(caret)) caret = {};
  hookState.caretX = static_cast<Coordinate>(caret.x);
  hookState.caretY = static_cast<Coordinate>(caret.y);
}

// Every non-modifier key event is offered to the main program, which may take it; a key-down
// it takes becomes the trigger.
LRESULT OnListen(const KeyEventData& key, int code, WPARAM wparam, LPARAM lparam) {
  if (IsModifier(key.vk)) return Pass(code, wparam, lparam);
  const ShiftFlags flags = GetShiftFlags(lparam);
  const KeyCode key_code = PackKeyCode(key.vk, flags);
  hookState.callingWindow = platform::GetFocus();
  NoteCaretPosition();
  const LPARAM kind = key.up() ? LPARAM{kHookKeyUp} : LPARAM{kHookKeyDown};
  if (SendReport(UM_HOOKKEY, key_code, kind << 16) != 1) return Pass(code, wparam, lparam);
  if (!key.up()) {
    hookState.triggerFlags = flags;
    hookState.triggerVk = key.vk;
    hookState.jammedKey = 0;
    hookState.state = FSM_HOTKEYDOWN;
  }
  return kSwallow;
}

// While the trigger is held, other keys are the main program's (jammed keys) and the
// applications see none of them.
LRESULT OnHotKeyDown(const KeyEventData& key, int code, WPARAM wparam, LPARAM lparam) {
  if (key.vk != hookState.triggerVk && PassesWhileTriggerHeld(key.vk)) {
    return Pass(code, wparam, lparam);
  }
  const KeyCode key_code = PackKeyCode(key.vk, GetShiftFlags(lparam));
  if (key.repeat()) return kSwallow;
  if (!key.up()) {
    hookState.callingWindow = platform::GetFocus();
    if (SendReport(UM_JAMMEDKEYDOWN, key_code, 0) != 0) return kSwallow;
    if (hookState.jammedKey != 0) {
      BeepRefused();
    } else {
      hookState.jammedKey = key_code;
      hookState.jamTime = platform::GetTickCount();
    }
    return kSwallow;
  }
  if (key.vk == hookState.triggerVk) {
    const platform::HWND calling = platform::GetFocus();
    hookState.callingWindow = calling;
    // The target is the window that had the focus, unless one of the main program's own
    // windows was in front.
    if constexpr (!kBuild16) {
      const platform::HWND front = platform::GetForegroundWindow();
      if (platform::GetWindow(front, platform::GW_OWNER) != hookState.mainOwner) {
        hookState.targetWindow = calling;
      }
      // A text still waiting for its window's focus is given up: it would start in this
      // trigger's window once that has the focus.
      hookState.waitingForFocus = false;
    }
    hookState.pendingKey = 0;
    hookState.state = FSM_HOTKEYUP;
    PostReport(UM_HOOKKEY, PackKeyCode(hookState.triggerVk, hookState.triggerFlags),
               TriggerReleaseParam(calling));
    return kSwallow;
  }
  hookState.callingWindow = platform::GetFocus();
  SendReport(UM_JAMMEDKEYUP, key_code, 0);
  const KeyCode jammed = hookState.jammedKey;
  if (jammed != 0 && UnpackKeyCode(jammed).vk == key.vk) {
    hookState.jammedKey = 0;
    BeepRefused();
  }
  return kSwallow;
}

// The modifiers the user's hands hold with a key: a modifier swallowed after the trigger
// never reaches the target's key state, so the keyboard's own state says.
ShiftFlags HeldShiftFlags(LPARAM lparam) {
  ShiftFlags flags = 0;
  if (platform::GetAsyncKeyState(platform::VK_SHIFT) < 0) flags |= kShiftFlag;
  if (platform::GetAsyncKeyState(platform::VK_CONTROL) < 0) flags |= kCtrlFlag;
  if ((static_cast<std::uint32_t>(lparam) & platform::kKeyDataAltDown) != 0 ||
      platform::GetAsyncKeyState(platform::VK_MENU) < 0) {
    flags |= kAltFlag;
  }
  return flags;
}

// Between the trigger's release and the start of typing nothing reaches the applications;
// the first key pressed is kept with the modifiers held for it, to be typed after the text.
// A modifier is no key of its own: it only goes with the key it is held for.
LRESULT OnHotKeyUp(const KeyEventData& key, LPARAM lparam) {
  if (key.up() || IsModifier(key.vk)) return kSwallow;
  KeyCode none = 0;
  const KeyCode kept = PackKeyCode(key.vk, HeldShiftFlags(lparam));
  if (!hookState.pendingKey.compare_exchange_strong(none, kept)) BeepRefused();
  return kSwallow;
}

LRESULT RunStateMachine(int code, WPARAM wparam, LPARAM lparam) {
  if (code < 0) return Pass(code, wparam, lparam);
  const KeyEventData key{static_cast<std::uint16_t>(wparam & 0xFFFF),
                         static_cast<std::uint32_t>(lparam)};
  // A key after typing has drained belongs to the state that follows.
  EndTypingWhenDrained();
  const bool modifier = IsModifier(key.vk);
  if (!modifier) ++hookState.keyCountAll;
  switch (hookState.state) {
    case FSM_TYPING:
    case FSM_ENDTYPING:
      if (!modifier) ++hookState.keyCountTyping;
      if (NoteTypedEventCameThrough(key.vk, !key.up())) EndTypingWhenDrained();
      return Pass(code, wparam, lparam);
    case FSM_HOTKEYUP:
      return OnHotKeyUp(key, lparam);
    case FSM_HOTKEYDOWN:
      return OnHotKeyDown(key, code, wparam, lparam);
    case FSM_LISTEN:
      return OnListen(key, code, wparam, lparam);
    default:
      return Pass(code, wparam, lparam);
  }
}

}  // namespace

LRESULT KeyboardFilter(int code, WPARAM vk, LPARAM key_data) noexcept {
  const RunningHookCall running;
  try {
    return RunStateMachine(code, vk, key_data);
  } catch (...) {
    // Whatever went wrong, the key is not the library's to keep.
    return 0;
  }
}

LRESULT GetMsgFilter(int code, WPARAM wparam, LPARAM lparam) noexcept {
  const RunningHookCall running;
  try {
    if constexpr (!kBuild16) CheckFocusWait();
    if (code >= 0 && lparam != 0 && hookState.state == FSM_LISTEN) {
      const auto& message = *reinterpret_cast<const platform::MSG*>(lparam);
      if (IsMouseButtonMessage(message.message)) {
        hookState.callingWindow = platform::GetFocus();
        SendReport(UM_MOUSECLICKED, message.message, 0);
      }
    }
    platform::CallNextHookEx(hookState.messageHook, code, wparam, lparam);
  } catch (...) {
    // The message goes on unchanged in every case.
  }
  return 0;
}

}  // namespace hook_library
