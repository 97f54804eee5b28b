#include "dll32/hook_setup.h"

#include <dlfcn.h>

#include <cstdio>
#include <optional>

#include "dll32/hook_state.h"
#include "dll32/key_state_machine.h"
#include "dll32/running_hook_calls.h"
#include "platform/desktop.h"
#include "platform/desktop_lock.h"
#include "platform/exceptions.h"
#include "platform/hooks.h"

namespace hook_library {
namespace {

// The desktop's lock, held from InitHooksDll to UninstallHooksDll.
std::optional<platform::DesktopLock> desktopLock;

void Unhook(std::atomic<platform::HHOOK>& hook) {
  const platform::HHOOK handle = hook.exchange(0);
  if (handle != 0) platform::UnhookWindowsHookEx(handle);
}

// True when the lock is ours now. A lock that cannot be made at all (no runtime folder) does
// not keep the program from running: it runs unguarded and says why.
bool TakeDesktopLock() {
  try {
    std::optional<platform::DesktopLock> lock =
        platform::DesktopLock::TryAcquire(platform::CurrentDesktop().DesktopName());
    if (!lock) return false;
    desktopLock = std::move(lock);
  } catch (const platform::Exception& error) {
    std::fprintf(stderr, "Quillmark hook library: %s\n", error.what());
  }
  return true;
}

// The library's entry: its instance is the address it was loaded at.
[[gnu::constructor]] void OnLoad() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<const void*>(&hookState), &info) != 0) {
    hookState.instance = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  }
}

// Unloading the library takes its hooks with it, so that no hook chain calls into code that
// is gone, and waits for calls still running on other threads.
[[gnu::destructor]] void OnUnload() {
  Unhook(hookState.keyboardHook);
  Unhook(hookState.messageHook);
  Unhook(hookState.playbackHook);
  Unhook(hookState.cbtHook);
  AwaitHookCallsElsewhere();
}

}  // namespace

HookInt InitHooksDll(platform::HWND window) {
  HookState& s = hookState;
  if (s.initialised) return -1;
  if (!TakeDesktopLock()) return -1;
  s.mainWindow = window;
  if constexpr (!kBuild16) s.mainOwner = platform::GetWindow(window, platform::GW_OWNER);
  s.initialised = true;
  s.textPos = -1;
  s.eventIndex = 0;
  s.batch[0] = {};
  s.text[0] = 0;
  s.state = FSM_QUIET;
  return 0;
}

void UninstallHooksDll(platform::HWND window) {
  HookState& s = hookState;
  if (!s.initialised || window != s.mainWindow) return;
  s.initialised = false;
  s.mainWindow = platform::kNoWindow;
  s.mainOwner = platform::kNoWindow;
  desktopLock.reset();
}

HookInt InstallKeyboardFilter(bool on) {
  HookState& s = hookState;
  if (!s.initialised) return -1;
  if (on) {
    // One pair of hooks: a second pair would see, count and report every key twice.
    if (s.filterOn) return 0;
    s.messageHook = platform::SetWindowsHookEx(platform::WH_GETMESSAGE, &GetMsgFilter);
    s.keyboardHook = platform::SetWindowsHookEx(platform::WH_KEYBOARD, &KeyboardFilter);
    s.filterOn = true;
  } else if (s.filterOn) {
    Unhook(s.messageHook);
    Unhook(s.keyboardHook);
    s.filterOn = false;
    // The main program unloads the library next.
    AwaitHookCallsElsewhere();
  }
  return 0;
}

}  // namespace hook_library
