#include "dll32/typing.h"

#include "dll32/hook_state.h"
#include "dll32/key_batch.h"
#include "dll32/reports.h"
#include "dll32/running_hook_calls.h"
#include "platform/hooks.h"

namespace hook_library {
namespace {

using platform::LPARAM;
using platform::LRESULT;
using platform::WPARAM;

void ResetQueuedText() {
  HookState& s = hookState;
  s.text[kTextSize] = 0;
  s.textPos = -1;
  s.eventIndex = 0;
  s.batch[0] = {};
}

// The event goes to the system now; the key state machine looks out for it.
void HandOver(const KeyEvent& event) {
  hookState.lastVk = event.vk;
  hookState.lastWasDown = !IsKeyUpMessage(event.message);
  hookState.lastSeen = false;
}

// QM16DLL's focus hook goes: false when it was not on.
bool EndCbtWait() {
  if (!hookState.cbtOn.exchange(false)) return false;
  platform::UnhookWindowsHookEx(hookState.cbtHook.exchange(0));
  return true;
}

// A text starts once: whatever focus wait was still on for it ends with the start.
void EndFocusWait() {
  if constexpr (kBuild16) {
    EndCbtWait();
  } else {
    hookState.waitingForFocus = false;
  }
}

// QM32DLL types the whole text before InstallPlayBackFunc returns.
[[maybe_unused]] void TypeWholeText() {
  HookState& s = hookState;
  do {
    if (BuildNextKeyBatch() != 0) break;
    while (s.playing && s.batch[static_cast<std::size_t>(s.eventIndex)].message != 0) {
      const KeyEvent event = s.batch[static_cast<std::size_t>(s.eventIndex)];
      HandOver(event);
      platform::keybd_event(event.vk, ScanCodeOf(event.vk),
                            IsKeyUpMessage(event.message) ? platform::KEYEVENTF_KEYUP : 0, 0);
      s.eventIndex = static_cast<HookInt>(s.eventIndex + 1);
    }
  } while (s.textPos != -1 && s.playing);
}

void SkipPlayedEvent() {
  HookState& s = hookState;
  if (s.batch[static_cast<std::size_t>(s.eventIndex)].message != 0) {
    s.eventIndex = static_cast<HookInt>(s.eventIndex + 1);
  }
  s.entryHandedOver = false;
  if (s.batch[static_cast<std::size_t>(s.eventIndex)].message == 0) BuildNextKeyBatch();
  s.skipped = true;
}

// HC_GETNEXT: the current entry, after the delay that follows every skip. A batch without
// events (a key escape that names no key) is passed over; when the text has ended the
// playback stops inside the request and there is nothing to play.
LRESULT ServeNextEvent(platform::EVENTMSG& event) {
  HookState& s = hookState;
  if (s.skipped.exchange(false) && s.delay != 0) return s.delay;
  if (s.textPos == -1) BuildNextKeyBatch();
  while (s.playing && s.batch[static_cast<std::size_t>(s.eventIndex)].message == 0) {
    if (BuildNextKeyBatch() != 0) break;
  }
  if (!s.playing) {
    event.message = 0;
    return 0;
  }
  const KeyEvent& entry = s.batch[static_cast<std::size_t>(s.eventIndex)];
  event.message = entry.message;
  event.paramL = platform::UINT{ScanCodeOf(entry.vk)} * 256 + entry.vk;
  event.paramH = 1;
  event.time = platform::GetTickCount();
  if (!s.entryHandedOver) {
    HandOver(entry);
    s.entryHandedOver = true;
  }
  return 0;
}

}  // namespace

HookInt DisplayText16(const char* text, platform::HWND target, std::uint8_t after,
                      std::uint32_t delay) {
  HookState& s = hookState;
  if (s.playing) return -2;
  s.targetWindow = target;
  s.afterState = static_cast<std::int8_t>(after);
  s.text.fill(0);
  if (text != nullptr) {
    for (int i = 0; i < kTextSize; ++i) {
      s.text[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(text[i]);
      if (text[i] == 0) break;
    }
  }
  ResetQueuedText();
  s.delay = delay;
  if (target != platform::kNoWindow && platform::GetFocus() != target) {
    InstallCbtFunc(true);
    return 0;
  }
  return InstallPlayBackFunc(true);
}

HookInt DisplayText32(platform::HWND target, std::uint8_t after, std::uint32_t delay) {
  HookState& s = hookState;
  if (s.playing) return -2;
  // The target is the window the trigger was released in; the argument only says "none".
  if (target == platform::kNoWindow) s.targetWindow = platform::kNoWindow;
  s.afterState = static_cast<std::int8_t>(after);
  ResetQueuedText();
  s.delay = delay;
  const platform::HWND recorded = s.targetWindow;
  if (recorded != platform::kNoWindow && platform::GetFocus() != recorded) {
    // A window that has gone never gets the focus back: waiting for it would start the text
    // whenever a later window came to carry its handle.
    if (!platform::IsWindow(recorded)) return 0;
    s.waitingForFocus = true;
    platform::SetFocus(recorded);
    return 0;
  }
  return InstallPlayBackFunc(true);
}

void SetText(std::uint8_t character, std::int32_t position) {
  if (hookState.playing) return;
  if (position == 0) hookState.text.fill(0);
  if (position >= 0 && position < kTextSize) {
    hookState.text[static_cast<std::size_t>(position)] = character;
  }
}

HookInt InstallPlayBackFunc(bool on) {
  HookState& s = hookState;
  if (!s.initialised) return -1;
  if (on) {
    if (s.playing) return -2;
    EndFocusWait();
    if constexpr (kBuild16) {
      const platform::HWND calling = s.callingWindow;
      if (calling != platform::kNoWindow) platform::SetFocus(calling);
    }
    s.lastVk = 0;
    s.lastWasDown = false;
    s.lastSeen = true;
    s.entryHandedOver = false;
    // The journal hook first, then the state: a key whose hook finds the state typing finds
    // the journal installed too, and the desktop puts it after the text.
    s.playbackHook = platform::SetWindowsHookEx(platform::WH_JOURNALPLAYBACK, &Playback);
    s.playing = true;
    s.state = FSM_TYPING;
    if constexpr (!kBuild16) TypeWholeText();
    return 0;
  }
  return StopTyping() ? 0 : -3;
}

bool StopTyping() {
  HookState& s = hookState;
  if (!s.playing) return false;
  platform::UnhookWindowsHookEx(s.playbackHook.exchange(0));
  s.playing = false;
  s.drainStart = platform::GetTickCount();
  s.state = FSM_ENDTYPING;
  return true;
}

HookInt InstallCbtFunc(bool on) {
  HookState& s = hookState;
  if (!s.initialised) return -1;
  if (on) {
    bool off = false;
    if (!s.cbtOn.compare_exchange_strong(off, true)) return -2;
    s.cbtHook = platform::SetWindowsHookEx(platform::WH_CBT, &CbtFunc);
    return 0;
  }
  return EndCbtWait() ? 0 : -3;
}

void WaitingForInsertDone() {
  if constexpr (!kBuild16) CheckFocusWait();
  EndTypingWhenDrained();
}

// The message hook (any thread) and WaitingForInsertDone (the main program's) both run this:
// exactly one of them clears the wait and starts the text.
void CheckFocusWait() {
  HookState& s = hookState;
  if (!s.waitingForFocus) return;
  if (platform::GetFocus() != s.targetWindow) return;
  if (s.waitingForFocus.exchange(false)) PostReport(UM_STARTPLAYBACK, 0, 0);
}

bool NoteTypedEventCameThrough(unsigned vk, bool down) {
  HookState& s = hookState;
  if (s.lastSeen || vk != s.lastVk || down != s.lastWasDown) return false;
  bool not_seen = false;
  return s.lastSeen.compare_exchange_strong(not_seen, true);
}

void EndTypingWhenDrained() {
  HookState& s = hookState;
  if (s.state != FSM_ENDTYPING) return;
  const bool timed_out = platform::GetTickCount() - s.drainStart >= kDrainTimeLimitMs;
  if (!s.lastSeen && !timed_out) return;
  std::int8_t ending = FSM_ENDTYPING;
  if (!s.state.compare_exchange_strong(ending, s.afterState)) return;
  SendReport(UM_RETYPEKEY, s.pendingKey.exchange(0), 0);
}

LRESULT Playback(int code, WPARAM wparam, LPARAM lparam) noexcept {
  const RunningHookCall running;
  try {
    const platform::HHOOK hook = hookState.playbackHook;
    if (code < 0) return platform::CallNextHookEx(hook, code, wparam, lparam);
    if constexpr (!kBuild16) {
      // The keybd_event loop types every event itself: the journal has nothing to play.
      if (code == platform::HC_GETNEXT) {
        if (lparam != 0) reinterpret_cast<platform::EVENTMSG*>(lparam)->message = 0;
        return 0;
      }
      return platform::CallNextHookEx(hook, code, wparam, lparam);
    }
    if (code == platform::HC_SKIP) {
      SkipPlayedEvent();
      return platform::CallNextHookEx(hook, code, wparam, lparam);
    }
    if (code == platform::HC_GETNEXT && lparam != 0) {
      return ServeNextEvent(*reinterpret_cast<platform::EVENTMSG*>(lparam));
    }
    return platform::CallNextHookEx(hook, code, wparam, lparam);
  } catch (...) {
    return 0;
  }
}

LRESULT CbtFunc(int code, WPARAM wparam, LPARAM lparam) noexcept {
  const RunningHookCall running;
  try {
    const LRESULT answer = platform::CallNextHookEx(hookState.cbtHook, code, wparam, lparam);
    // Typing starts when the target is about to get the focus and no hook refused it.
    if (code == platform::HCBT_SETFOCUS && answer == 0 &&
        static_cast<platform::HWND>(wparam) == hookState.targetWindow && EndCbtWait()) {
      InstallPlayBackFunc(true);
    }
    return answer;
  } catch (...) {
    return 0;
  }
}

}  // namespace hook_library
