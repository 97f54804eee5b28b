// The library's exports, with C linkage and the names the main program binds: QM16DLL's in
// capitals (and its hook procedures, entry and exit procedure too), QM32DLL's in mixed case
// (and SetText and SimKey). Nothing else is visible. No exception crosses them.
#include <cstdint>

#include "dll32/build_widths.h"
#include "dll32/hook_setup.h"
#include "dll32/hook_state.h"
#include "dll32/key_state_machine.h"
#include "dll32/typing.h"
#include "platform/hooks.h"

#define QM_EXPORT extern "C" __attribute__((visibility("default")))
#if defined(QM_BUILD_16)
#define QM_NAME(mixed_case, upper_case) upper_case
#else
#define QM_NAME(mixed_case, upper_case) mixed_case
#endif

namespace {

using hook_library::HookInt;
using hook_library::hookState;
using hook_library::KeyCode;
using platform::HWND;

template <typename Result, typename Body>
Result Guarded(Result fallback, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}

template <typename Body>
void Guarded(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
    // Nothing to answer; the state stays as far as it got.
  }
}

}  // namespace

QM_EXPORT HookInt QM_NAME(InitHooksDll, INITHOOKSDLL)(HWND window) {
  return Guarded(HookInt{-1}, [&] { return hook_library::InitHooksDll(window); });
}

QM_EXPORT void QM_NAME(UninstallHooksDll, UNINSTALLHOOKSDLL)(HWND window) {
  Guarded([&] { hook_library::UninstallHooksDll(window); });
}

QM_EXPORT HookInt QM_NAME(InstallKeyboardFilter, INSTALLKEYBOARDFILTER)(HookInt on) {
  return Guarded(HookInt{-1}, [&] { return hook_library::InstallKeyboardFilter(on != 0); });
}

QM_EXPORT void QM_NAME(SetFSMState, SETFSMSTATE)(std::uint8_t state) {
  hookState.state = static_cast<std::int8_t>(state);
}

QM_EXPORT HookInt QM_NAME(GetFSMState, GETFSMSTATE)() { return hookState.state; }

QM_EXPORT void QM_NAME(SetJammedKey, SETJAMMEDKEY)(KeyCode code) {
  Guarded([&] {
    hookState.jammedKey = code;
    hookState.jamTime = platform::GetTickCount();
  });
}

QM_EXPORT KeyCode QM_NAME(GetJammedKey, GETJAMMEDKEY)() { return hookState.jammedKey; }

QM_EXPORT void QM_NAME(GetKeyCount, GETKEYCOUNT)(std::uint32_t* all, std::uint32_t* typing) {
  if (all != nullptr) *all = hookState.keyCountAll;
  if (typing != nullptr) *typing = hookState.keyCountTyping;
}

QM_EXPORT void QM_NAME(ResetKeyCount, RESETKEYCOUNT)() {
  hookState.keyCountAll = 0;
  hookState.keyCountTyping = 0;
}

// The whole handle: handles are never cut to a shorter width.
QM_EXPORT HWND QM_NAME(GetCallingHwnd, GETCALLINGHWND)() { return hookState.callingWindow; }

QM_EXPORT std::uint32_t QM_NAME(GetCaretScreenPos, GETCARETSCREENPOS)() {
  return Guarded(std::uint32_t{0}, [] {
    platform::POINT point{hookState.caretX, hookState.caretY};
    platform::ClientToScreen(hookState.callingWindow, point);
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(point.x)) |
           (static_cast<std::uint32_t>(static_cast<std::uint16_t>(point.y)) << 16);
  });
}

QM_EXPORT void QM_NAME(SetHotKey, SETHOTKEY)(std::uint8_t key) { hookState.hotKey = key; }

QM_EXPORT std::uint8_t QM_NAME(GetHotKey, GETHOTKEY)() { return hookState.hotKey; }

#if defined(QM_BUILD_16)
QM_EXPORT HookInt DISPLAYTEXT(const char* text, HWND target, std::uint8_t after,
                              std::uint32_t delay) {
  return Guarded(HookInt{0},
                 [&] { return hook_library::DisplayText16(text, target, after, delay); });
}
#else
QM_EXPORT HookInt DisplayText(std::uint32_t /*ignored*/, HWND target, std::uint8_t after,
                              std::uint32_t delay) {
  return Guarded(HookInt{0}, [&] { return hook_library::DisplayText32(target, after, delay); });
}
#endif

QM_EXPORT HookInt QM_NAME(InstallPlayBackFunc, INSTALLPLAYBACKFUNC)(HookInt on) {
  return Guarded(HookInt{-1}, [&] { return hook_library::InstallPlayBackFunc(on != 0); });
}

QM_EXPORT void QM_NAME(WaitingForInsertDone, WAITINGFORINSERTDONE)() {
  Guarded([] { hook_library::WaitingForInsertDone(); });
}

#if defined(QM_BUILD_32)
QM_EXPORT void SetText(std::uint8_t character, std::int32_t position) {
  hook_library::SetText(character, position);
}

QM_EXPORT void SimKey(std::uint32_t vk, std::uint32_t scan, std::uint32_t flags,
                      std::uint32_t extra) {
  Guarded([&] {
    platform::keybd_event(static_cast<std::uint8_t>(vk), static_cast<std::uint8_t>(scan), flags,
                          extra);
  });
}
#endif

#if defined(QM_BUILD_16)
QM_EXPORT platform::LRESULT KEYBOARDFILTER(int code, platform::WPARAM wparam,
                                           platform::LPARAM lparam) {
  return hook_library::KeyboardFilter(code, wparam, lparam);
}

QM_EXPORT platform::LRESULT GETMSGFILTER(int code, platform::WPARAM wparam,
                                         platform::LPARAM lparam) {
  return hook_library::GetMsgFilter(code, wparam, lparam);
}

QM_EXPORT platform::LRESULT PLAYBACK(int code, platform::WPARAM wparam, platform::LPARAM lparam) {
  return hook_library::Playback(code, wparam, lparam);
}

QM_EXPORT platform::LRESULT CBTFUNC(int code, platform::WPARAM wparam, platform::LPARAM lparam) {
  return hook_library::CbtFunc(code, wparam, lparam);
}

// The entry: it keeps the instance it is given (the loader has already stored the address
// the library was loaded at).
QM_EXPORT std::int16_t LIBMAIN(std::uint64_t instance, std::uint16_t /*data_segment*/,
                               std::uint16_t /*heap_size*/, const char* /*command_line*/) {
  if (instance != 0) hookState.instance = instance;
  return 1;
}

// The exit procedure, under its system name.
QM_EXPORT std::int16_t ExitProcedure(std::int16_t /*exit_type*/) __asm__("_WEP");
QM_EXPORT std::int16_t ExitProcedure(std::int16_t /*exit_type*/) { return 1; }
#endif
