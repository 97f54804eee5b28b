// A stand-in for the keyboard hook library, built as QM16DLL.so (upper-case names, 16-bit
// widths) and QM32DLL.so (mixed-case names, 32-bit widths, SetText). Each export records its
// call in the shared call log and answers what the test put there. Built without
// WaitingForInsertDone too, to stand for a library that lacks an export.
#include <dlfcn.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>

#include "engine/hook_exports.h"
#include "hook_call_log.h"

#define FAKE_EXPORT __attribute__((visibility("default")))

#if defined(QM_FAKE_BUILD_16)
#define FAKE_NAME(mixed, capitals) capitals
using Exports = engine::Hook16Exports;
using HookInt = std::int16_t;
constexpr const char* kBuild = "QM16DLL";
#else
#define FAKE_NAME(mixed, capitals) mixed
using Exports = engine::Hook32Exports;
using HookInt = std::int32_t;
constexpr const char* kBuild = "QM32DLL";
#endif

namespace {

using platform::HWND;

fake_hook::Answers& Answers() { return fake_hook::TheCallLog().answers(); }

template <typename T>
std::uint64_t AsValue(T value) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<std::uintptr_t>(value);
  } else if constexpr (std::is_signed_v<T>) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
  } else {
    return static_cast<std::uint64_t>(value);
  }
}

void Record(const char* name, std::initializer_list<std::uint64_t> arguments = {},
            std::string text = {}, std::string module_path = {}) {
  fake_hook::TheCallLog().Record({kBuild, name, std::vector<std::uint64_t>(arguments),
                                  std::move(text), std::move(module_path)});
}

std::string OwnModulePath() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&OwnModulePath), &info) == 0 || info.dli_fname == nullptr) {
    return {};
  }
  return info.dli_fname;
}

}  // namespace

extern "C" {

FAKE_EXPORT HookInt FAKE_NAME(InitHooksDll, INITHOOKSDLL)(HWND window) {
  Record("InitHooksDll", {AsValue(window)}, {}, OwnModulePath());
  return static_cast<HookInt>(Answers().init_hooks_dll);
}

FAKE_EXPORT HookInt FAKE_NAME(InstallKeyboardFilter, INSTALLKEYBOARDFILTER)(HookInt on) {
  Record("InstallKeyboardFilter", {AsValue(on)});
  return static_cast<HookInt>(Answers().install_keyboard_filter);
}

#if defined(QM_FAKE_BUILD_16)
FAKE_EXPORT HookInt DISPLAYTEXT(const char* text, HWND target, std::uint8_t after,
                                std::uint32_t delay) {
  Record("DisplayText", {AsValue(text), AsValue(target), AsValue(after), AsValue(delay)},
         text != nullptr ? std::string(text) : std::string());
  return 0;
}
#else
FAKE_EXPORT HookInt DisplayText(std::uint32_t ignored, HWND target, std::uint8_t after,
                                std::uint32_t delay) {
  Record("DisplayText", {AsValue(ignored), AsValue(target), AsValue(after), AsValue(delay)});
  return 0;
}

FAKE_EXPORT void SetText(std::uint8_t character, std::int32_t position) {
  Record("SetText", {AsValue(character), AsValue(position)});
}
#endif

FAKE_EXPORT void FAKE_NAME(SetFSMState, SETFSMSTATE)(std::uint8_t state) {
  Record("SetFSMState", {AsValue(state)});
}

FAKE_EXPORT HookInt FAKE_NAME(GetFSMState, GETFSMSTATE)() {
  Record("GetFSMState");
  return static_cast<HookInt>(Answers().fsm_state);
}

FAKE_EXPORT void FAKE_NAME(SetHotKey, SETHOTKEY)(std::uint8_t key) {
  Record("SetHotKey", {AsValue(key)});
}

FAKE_EXPORT std::uint8_t FAKE_NAME(GetHotKey, GETHOTKEY)() {
  Record("GetHotKey");
  return 0x5C;
}

FAKE_EXPORT void FAKE_NAME(SetJammedKey, SETJAMMEDKEY)(std::uint16_t code) {
  Record("SetJammedKey", {AsValue(code)});
}

FAKE_EXPORT std::uint16_t FAKE_NAME(GetJammedKey, GETJAMMEDKEY)() {
  Record("GetJammedKey");
  return Answers().jammed_key;
}

FAKE_EXPORT void FAKE_NAME(GetKeyCount, GETKEYCOUNT)(std::uint32_t* all, std::uint32_t* typing) {
  Record("GetKeyCount");
  *all = Answers().count_all;
  *typing = Answers().count_typing;
}

FAKE_EXPORT void FAKE_NAME(ResetKeyCount, RESETKEYCOUNT)() { Record("ResetKeyCount"); }

FAKE_EXPORT void FAKE_NAME(UninstallHooksDll, UNINSTALLHOOKSDLL)(HWND window) {
  Record("UninstallHooksDll", {AsValue(window)});
}

FAKE_EXPORT HWND FAKE_NAME(GetCallingHwnd, GETCALLINGHWND)() {
  Record("GetCallingHwnd");
  return Answers().calling_window;
}

FAKE_EXPORT std::uint32_t FAKE_NAME(GetCaretScreenPos, GETCARETSCREENPOS)() {
  Record("GetCaretScreenPos");
  return Answers().caret_position;
}

FAKE_EXPORT HookInt FAKE_NAME(InstallPlayBackFunc, INSTALLPLAYBACKFUNC)(HookInt on) {
  Record("InstallPlayBackFunc", {AsValue(on)});
  return static_cast<HookInt>(Answers().install_playback);
}

#if !defined(QM_FAKE_WITHOUT_WAITING_FOR_INSERT_DONE)
FAKE_EXPORT void FAKE_NAME(WaitingForInsertDone, WAITINGFORINSERTDONE)() {
  Record("WaitingForInsertDone");
}
#endif

}  // extern "C"

// The fake has the very types the binding calls it with.
#define FAKE_SAME_TYPE(mixed, capitals)                                               \
  static_assert(std::is_same_v<decltype(FAKE_NAME(mixed, capitals)), Exports::mixed>, \
                #mixed " has the binding's type")
FAKE_SAME_TYPE(InitHooksDll, INITHOOKSDLL);
FAKE_SAME_TYPE(InstallKeyboardFilter, INSTALLKEYBOARDFILTER);
FAKE_SAME_TYPE(DisplayText, DISPLAYTEXT);
FAKE_SAME_TYPE(SetFSMState, SETFSMSTATE);
FAKE_SAME_TYPE(GetFSMState, GETFSMSTATE);
FAKE_SAME_TYPE(SetHotKey, SETHOTKEY);
FAKE_SAME_TYPE(GetHotKey, GETHOTKEY);
FAKE_SAME_TYPE(SetJammedKey, SETJAMMEDKEY);
FAKE_SAME_TYPE(GetJammedKey, GETJAMMEDKEY);
FAKE_SAME_TYPE(GetKeyCount, GETKEYCOUNT);
FAKE_SAME_TYPE(ResetKeyCount, RESETKEYCOUNT);
FAKE_SAME_TYPE(UninstallHooksDll, UNINSTALLHOOKSDLL);
FAKE_SAME_TYPE(GetCallingHwnd, GETCALLINGHWND);
FAKE_SAME_TYPE(GetCaretScreenPos, GETCARETSCREENPOS);
FAKE_SAME_TYPE(InstallPlayBackFunc, INSTALLPLAYBACKFUNC);
#if !defined(QM_FAKE_BUILD_16)
FAKE_SAME_TYPE(SetText, SETTEXT);
#endif
#if !defined(QM_FAKE_WITHOUT_WAITING_FOR_INSERT_DONE)
FAKE_SAME_TYPE(WaitingForInsertDone, WAITINGFORINSERTDONE);
#endif
