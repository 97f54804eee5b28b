// The system-wide hook chains, the same for every backend, and the input functions of
// platform/hooks.h, which hand over to the desktop in use.
//
// Hook procedures run on whichever thread feeds the chain (the desktop's key watcher, or the
// thread that injects a key), so the chains are guarded; the guard is never held while a
// procedure runs, since a procedure calls CallNextHookEx and may install or remove hooks.
#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/desktop.h"
#include "platform/hooks.h"

namespace platform {
namespace {

struct InstalledHook {
  HHOOK handle;
  int id_hook;
  HookProc procedure;
};

bool IsKnownHookType(int id_hook) {
  return id_hook == WH_JOURNALPLAYBACK || id_hook == WH_KEYBOARD || id_hook == WH_GETMESSAGE ||
         id_hook == WH_CBT;
}

class HookChains {
 public:
  HHOOK Install(int id_hook, HookProc procedure, bool& first_of_its_type) {
    std::lock_guard lock(mutex_);
    first_of_its_type = !HasLocked(id_hook);
    const HHOOK handle = ++last_handle_;
    // The newest hook runs first.
    hooks_.insert(hooks_.begin(), {handle, id_hook, procedure});
    return handle;
  }

  // Answers the type of the removed hook, nothing when the handle is not installed.
  std::optional<int> Remove(HHOOK handle, bool& last_of_its_type) {
    std::lock_guard lock(mutex_);
    const auto it = std::find_if(hooks_.begin(), hooks_.end(),
                                 [handle](const InstalledHook& h) { return h.handle == handle; });
    if (it == hooks_.end()) return std::nullopt;
    const int id_hook = it->id_hook;
    hooks_.erase(it);
    last_of_its_type = !HasLocked(id_hook);
    return id_hook;
  }

  std::optional<InstalledHook> First(int id_hook) {
    std::lock_guard lock(mutex_);
    for (const InstalledHook& hook : hooks_) {
      if (hook.id_hook == id_hook) return hook;
    }
    return std::nullopt;
  }

  // The hook that runs after the given one in its chain; nothing at the end of the chain or
  // when the given hook is no longer installed.
  std::optional<InstalledHook> After(HHOOK handle) {
    std::lock_guard lock(mutex_);
    const auto it = std::find_if(hooks_.begin(), hooks_.end(),
                                 [handle](const InstalledHook& h) { return h.handle == handle; });
    if (it == hooks_.end()) return std::nullopt;
    const int id_hook = it->id_hook;
    const auto next = std::find_if(std::next(it), hooks_.end(), [id_hook](const InstalledHook& h) {
      return h.id_hook == id_hook;
    });
    if (next == hooks_.end()) return std::nullopt;
    return *next;
  }

  bool Has(int id_hook) {
    std::lock_guard lock(mutex_);
    return HasLocked(id_hook);
  }

 private:
  bool HasLocked(int id_hook) const {
    return std::any_of(hooks_.begin(), hooks_.end(),
                       [id_hook](const InstalledHook& h) { return h.id_hook == id_hook; });
  }

  std::mutex mutex_;
  std::vector<InstalledHook> hooks_;
  HHOOK last_handle_ = 0;
};

// Constant-initialised, so it exists before any library that installs hooks is loaded and is
// destroyed only after them.
constinit HookChains chains;

LRESULT RunChain(int id_hook, int code, WPARAM wparam, LPARAM lparam) {
  const std::optional<InstalledHook> first = chains.First(id_hook);
  return first ? first->procedure(code, wparam, lparam) : 0;
}

}  // namespace

HHOOK SetWindowsHookEx(int id_hook, HookProc procedure) {
  if (!IsKnownHookType(id_hook) || procedure == nullptr) return 0;
  bool first_of_its_type = false;
  const HHOOK handle = chains.Install(id_hook, procedure, first_of_its_type);
  // The desktop plays the journal while a journal-playback hook is installed.
  if (id_hook == WH_JOURNALPLAYBACK && first_of_its_type) {
    CurrentDesktop().JournalPlaybackChanged(true);
  }
  if (id_hook == WH_KEYBOARD && first_of_its_type) CurrentDesktop().KeyboardHookChanged(true);
  return handle;
}

bool UnhookWindowsHookEx(HHOOK hook) {
  bool last_of_its_type = false;
  const std::optional<int> id_hook = chains.Remove(hook, last_of_its_type);
  if (!id_hook) return false;
  if (*id_hook == WH_JOURNALPLAYBACK && last_of_its_type) {
    CurrentDesktop().JournalPlaybackChanged(false);
  }
  if (*id_hook == WH_KEYBOARD && last_of_its_type) CurrentDesktop().KeyboardHookChanged(false);
  return true;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wparam, LPARAM lparam) {
  const std::optional<InstalledHook> next = chains.After(hook);
  return next ? next->procedure(code, wparam, lparam) : 0;
}

bool HasHooks(int id_hook) { return chains.Has(id_hook); }

LRESULT RunKeyboardHooks(int code, WPARAM vk, LPARAM key_data) {
  return RunChain(WH_KEYBOARD, code, vk, key_data);
}

void RunGetMessageHooks(const MSG& message) {
  // A get-message hook may look at the message but not change it.
  constexpr WPARAM kRemoved = 1;  // PM_REMOVE: the message is being taken from the queue
  RunChain(WH_GETMESSAGE, HC_ACTION, kRemoved,
           static_cast<LPARAM>(reinterpret_cast<std::uintptr_t>(&message)));
}

LRESULT RunCbtHooks(int code, WPARAM wparam, LPARAM lparam) {
  return RunChain(WH_CBT, code, wparam, lparam);
}

LRESULT RunJournalGetNext(EVENTMSG& event) {
  return RunChain(WH_JOURNALPLAYBACK, HC_GETNEXT, 0,
                  static_cast<LPARAM>(reinterpret_cast<std::uintptr_t>(&event)));
}

void RunJournalSkip() { RunChain(WH_JOURNALPLAYBACK, HC_SKIP, 0, 0); }

std::int16_t GetKeyState(int vk) { return CurrentDesktop().GetKeyState(vk); }

std::int16_t GetAsyncKeyState(int vk) { return CurrentDesktop().GetAsyncKeyState(vk); }

void keybd_event(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags, std::uintptr_t extra) {
  CurrentDesktop().KeyboardEvent(vk, scan, flags, extra);
}

bool IsWindow(HWND window) { return CurrentDesktop().IsWindow(window); }

HWND GetFocus() { return CurrentDesktop().GetFocus(); }

HWND SetFocus(HWND window) { return CurrentDesktop().SetFocus(window); }

HWND GetForegroundWindow() { return CurrentDesktop().GetForegroundWindow(); }

bool SetForegroundWindow(HWND window) { return CurrentDesktop().SetForegroundWindow(window); }

HWND GetWindow(HWND window, UINT relation) { return CurrentDesktop().GetWindow(window, relation); }

std::uint32_t GetWindowThreadProcessId(HWND window) {
  return CurrentDesktop().GetWindowThreadProcessId(window);
}

bool AttachThreadInput(std::uint32_t attach, std::uint32_t to, bool on) {
  return CurrentDesktop().AttachThreadInput(attach, to, on);
}

bool GetCaretPos(POINT& point) { return CurrentDesktop().GetCaretPos(point); }

bool ClientToScreen(HWND window, POINT& point) {
  return CurrentDesktop().ClientToScreen(window, point);
}

bool GetWindowRect(HWND window, RECT& rect) { return CurrentDesktop().GetWindowRect(window, rect); }

std::uint32_t GetTickCount() { return CurrentDesktop().GetTickCount(); }

}  // namespace platform
