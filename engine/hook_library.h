// The main program's binding of the keyboard hook library. On Windows 3.1 and 95 it loads the
// 16-bit build QM16DLL and calls it directly; on Windows NT it loads the 32-bit build QM32DLL
// through KERNEL's generic thunk and calls it through CallProc32W. One wrapper per export calls
// whichever build is loaded, or answers a fixed default when none is. Six Win32 functions are
// offered through the same thunk (the focus hand-over and the retyping of a key need them).
//
// Both builds are loaded from the program folder by their full path, never by a bare name, so
// a copy of the library earlier on a search path is never the one loaded. Window handles are
// passed and answered whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/hook_exports.h"
#include "engine/key_names.h"
#include "platform/modules.h"
#include "platform/win_types.h"

namespace engine {

// A module of the 32-bit loader, freed with the FreeLibrary32W it was loaded with.
class Module32 {
 public:
  Module32() = default;
  Module32(platform::HMODULE32 handle, platform::FreeLibrary32WProc* free_library)
      : handle_(handle), free_library_(free_library) {}
  ~Module32() { Free(); }
  Module32(Module32&& other) noexcept { *this = std::move(other); }
  Module32& operator=(Module32&& other) noexcept;
  Module32(const Module32&) = delete;
  Module32& operator=(const Module32&) = delete;

  platform::HMODULE32 handle() const { return handle_; }
  explicit operator bool() const { return handle_ != 0; }
  // FreeLibrary32W when it is bound; the handle is 0 afterwards.
  void Free();

 private:
  platform::HMODULE32 handle_ = 0;
  platform::FreeLibrary32WProc* free_library_ = nullptr;
};

template <typename Signature>
using Entry16 = Signature*;

class HookLibrary {
 public:
  enum class Build { kNone, kQM16DLL, kQM32DLL };

  HookLibrary() = default;
  // A library still loaded has its keyboard filter turned off and is unloaded.
  ~HookLibrary();
  HookLibrary(const HookLibrary&) = delete;
  HookLibrary& operator=(const HookLibrary&) = delete;

  // Binds the generic thunk and the Win32 functions; answers whether the thunk is ready.
  // KERNEL already held: raises "WOW Library already loaded!".
  bool InitWin32Thunks();
  void DoneWin32Thunks();
  bool IsThunkReady() const { return kernel_entries_.LoadLibraryEx32W != nullptr; }

  // Loads the build the system needs and answers InitHooksDll's answer (0, or -1 when another
  // copy of the program holds the library); -1 when loading failed, which is shown.
  std::int16_t LoadHookLibrary(platform::HWND window);
  std::int16_t LoadHookLibrary16(platform::HWND window);
  std::int16_t LoadHookLibrary32(platform::HWND window);
  void UnloadHookLibrary(platform::HWND window);
  Build LoadedBuild() const;

  // The wrappers; defaults when no library is loaded.
  std::int16_t HookInstallKeyboardFilter(bool on);  // -1
  // text: the bytes up to its first zero byte (or its end).
  void HookDisplayText(std::string_view text, platform::HWND target, std::uint8_t after,
                       std::uint32_t delay);
  void HookSetFSMState(std::int16_t state);
  std::int16_t HookGetFSMState();  // 0
  void HookSetJammedKey(KeyCode code);
  KeyCode HookGetJammedKey();  // 0
  // Both counts 0 when no library is loaded.
  void HookGetKeyCount(std::uint32_t& all, std::uint32_t& typing);
  void HookResetKeyCount();
  platform::HWND HookGetCallingHwnd();    // 0; the whole handle
  std::uint32_t HookGetCaretScreenPos();  // 0; x in the low word, y in the high word
  void HookInstallPlayBackFunc();
  void HookWaitingForInsertDone();

  // The Win32 functions through the thunk; nothing, false or 0 when it is not usable.
  void KeybdEvent32(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags, std::uint32_t extra);
  bool SetForegroundWindow32(platform::HWND window);
  platform::HWND GetForegroundWindow32();
  bool AttachThreadInput32(std::uint32_t attach, std::uint32_t to, std::uint32_t on);
  std::uint32_t GetWindowThreadProcessId32(platform::HWND window);
  bool IsWindowsNT();

  // Raises "Unable to find " + name when the module has no such export.
  static void* GetProcAddressOrFail(const platform::Module& module, std::string_view name);
  // A silent abort when there is no such export or GetProcAddress32W is not bound.
  platform::PROC32 GetProcAddress32OrAbort(platform::HMODULE32 module, std::string_view name) const;

 private:
  using Entries16 = HookEntries<Entry16, Hook16Exports>;
  using Entries32 = HookEntries<platform::Entry32, Hook32Exports>;

  struct KernelEntries {
    platform::LoadLibraryEx32WProc* LoadLibraryEx32W = nullptr;
    platform::GetProcAddress32WProc* GetProcAddress32W = nullptr;
    platform::CallProc32WProc* CallProc32W = nullptr;
    platform::FreeLibrary32WProc* FreeLibrary32W = nullptr;
  };

  struct Win32Entries {
    platform::Entry32<platform::win32::SetForegroundWindowProc> SetForegroundWindow;
    platform::Entry32<platform::win32::GetForegroundWindowProc> GetForegroundWindow;
    platform::Entry32<platform::win32::AttachThreadInputProc> AttachThreadInput;
    platform::Entry32<platform::win32::GetWindowThreadProcessIdProc> GetWindowThreadProcessId;
    platform::Entry32<platform::win32::KeybdEventProc> keybd_event;
    platform::Entry32<platform::win32::GetVersionProc> GetVersion;
  };

  // The Win32 wrappers need the thunk set up to its end.
  bool IsWin32Usable() const { return static_cast<bool>(user32_); }
  // Filter off and unload, when a library is loaded.
  void ReleaseLoadedLibrary();
  std::string HookLibraryPath(std::string_view file_name) const;
  void ShowLoadError(const std::string& path, platform::HWND window);

  template <typename Signature, typename... Values>
  std::uint64_t Call32(platform::Entry32<Signature> entry, std::uint32_t address_mask,
                       Values... values) const {
    return platform::CallProc32(kernel_entries_.CallProc32W, entry, address_mask, values...);
  }

  // The hook library: at most one build loaded.
  platform::Module qm16dll_;
  Entries16 entries16_;
  Module32 qm32dll_;
  Entries32 entries32_;
  platform::HWND window_ = platform::kNoWindow;  // given to InitHooksDll

  // The thunk.
  platform::Module kernel_;
  KernelEntries kernel_entries_;
  Module32 kernel32_;
  Module32 user32_;
  Win32Entries win32_;
};

}  // namespace engine
