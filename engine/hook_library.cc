#include "engine/hook_library.h"

#include <filesystem>
#include <limits>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/utilities.h"
#include "platform/desktop.h"
#include "platform/exceptions.h"

namespace engine {
namespace {

constexpr std::int16_t kLoadFailed = -1;
// GetKeyCount's two arguments are addresses for the thunk to translate.
constexpr std::uint32_t kBothArgumentsAreAddresses = 0b11;
constexpr std::uint32_t kNoAddresses = 0;

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

Module32& Module32::operator=(Module32&& other) noexcept {
  if (this != &other) {
    Free();
    handle_ = std::exchange(other.handle_, 0);
    free_library_ = std::exchange(other.free_library_, nullptr);
  }
  return *this;
}

void Module32::Free() {
  if (handle_ != 0 && free_library_ != nullptr) free_library_(handle_);
  handle_ = 0;
}

HookLibrary::~HookLibrary() {
  try {
    ReleaseLoadedLibrary();
  } catch (...) {
  }
}

void HookLibrary::ReleaseLoadedLibrary() {
  // The library's hooks must not outlive its code.
  if (LoadedBuild() == Build::kNone) return;
  HookInstallKeyboardFilter(false);
  UnloadHookLibrary(window_);
}

// ---- Lookups

void* HookLibrary::GetProcAddressOrFail(const platform::Module& module, std::string_view name) {
  void* entry = platform::GetProcAddress(module, name);
  if (entry == nullptr) throw platform::Exception("Unable to find " + std::string(name));
  return entry;
}

platform::PROC32 HookLibrary::GetProcAddress32OrAbort(platform::HMODULE32 module,
                                                      std::string_view name) const {
  if (kernel_entries_.GetProcAddress32W == nullptr) platform::Abort();
  platform::PROC32 entry = kernel_entries_.GetProcAddress32W(module, std::string(name).c_str());
  if (entry == nullptr) platform::Abort();
  return entry;
}

// ---- The thunk

bool HookLibrary::InitWin32Thunks() {
  if (kernel_) throw platform::Exception("WOW Library already loaded!");
  kernel_ = platform::LoadLibrary("KERNEL");
  if (!kernel_) {
    // A plain message box: the program has no windows of its own yet. Without a caption the
    // system titles it "Error".
    platform::MessageBox("WARNING: Unable to load Windows KERNEL", "Error", platform::MB_OK);
    return false;
  }
  try {
    // Windows 3.1's KERNEL lacks these: the road of QM16DLL, without a message.
    auto bind_kernel = [this](auto*& entry, std::string_view name) {
      entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(
          GetProcAddressOrFail(kernel_, name));
    };
    bind_kernel(kernel_entries_.LoadLibraryEx32W, "LoadLibraryEx32W");
    bind_kernel(kernel_entries_.GetProcAddress32W, "GetProcAddress32W");
    bind_kernel(kernel_entries_.CallProc32W, "CallProc32W");
    bind_kernel(kernel_entries_.FreeLibrary32W, "FreeLibrary32W");

    kernel32_ = Module32(kernel_entries_.LoadLibraryEx32W("KERNEL32.DLL", 0, 0),
                         kernel_entries_.FreeLibrary32W);
    user32_ = Module32(kernel_entries_.LoadLibraryEx32W("USER32.DLL", 0, 0),
                       kernel_entries_.FreeLibrary32W);
    if (!kernel32_ || !user32_) platform::Abort();

    auto bind_win32 = [this](auto& entry, const Module32& module, std::string_view name) {
      entry.address = GetProcAddress32OrAbort(module.handle(), name);
    };
    bind_win32(win32_.SetForegroundWindow, user32_, "SetForegroundWindow");
    bind_win32(win32_.GetForegroundWindow, user32_, "GetForegroundWindow");
    bind_win32(win32_.AttachThreadInput, user32_, "AttachThreadInput");
    bind_win32(win32_.GetWindowThreadProcessId, user32_, "GetWindowThreadProcessId");
    bind_win32(win32_.keybd_event, user32_, "keybd_event");
    bind_win32(win32_.GetVersion, kernel32_, "GetVersion");
    return true;
  } catch (const std::exception&) {
    user32_.Free();
    kernel32_.Free();
    platform::FreeLibrary(kernel_);
    // Every entry goes, not only LoadLibraryEx32W's: none of them may be called after this.
    kernel_entries_ = {};
    win32_ = {};
    return false;
  }
}

void HookLibrary::DoneWin32Thunks() {
  if (!kernel_) return;
  user32_.Free();
  kernel32_.Free();
  win32_ = {};
  // KERNEL's entry points stay bound: shutdown still turns QM32DLL's filter off and unloads
  // it through CallProc32W and FreeLibrary32W afterwards.
  platform::FreeLibrary(kernel_);
}

// ---- Loading the hook library

std::string HookLibrary::HookLibraryPath(std::string_view file_name) const {
  return JoinPath(ProgramFolder(), file_name);
}

HookLibrary::Build HookLibrary::LoadedBuild() const {
  if (qm16dll_) return Build::kQM16DLL;
  if (qm32dll_) return Build::kQM32DLL;
  return Build::kNone;
}

std::int16_t HookLibrary::LoadHookLibrary(platform::HWND window) {
  // A library already loaded is let go first, so that no load is lost.
  ReleaseLoadedLibrary();
  if (IsThunkReady() && IsWindowsNT()) return LoadHookLibrary32(window);
  return LoadHookLibrary16(window);
}

void HookLibrary::ShowLoadError(const std::string& path, platform::HWND window) {
  ShowErrorBox("Error loading " + path);
  UnloadHookLibrary(window);
}

std::int16_t HookLibrary::LoadHookLibrary16(platform::HWND window) {
  const std::string path = HookLibraryPath(Hook16Exports::kFileName);
  try {
    if (!FileExists(path)) platform::Abort();
    // By the full path that was checked: a bare name would take the first copy on a search
    // path.
    qm16dll_ = platform::LoadLibrary(path);
    if (!qm16dll_) platform::Abort();
    ForEachHookExport(entries16_, [this](std::string_view name, auto& entry) {
      entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(
          GetProcAddressOrFail(qm16dll_, name));
    });
    window_ = window;
    return entries16_.InitHooksDll(window);
  } catch (const std::exception&) {
    ShowLoadError(path, window);
    return kLoadFailed;
  }
}

std::int16_t HookLibrary::LoadHookLibrary32(platform::HWND window) {
  const std::string path = HookLibraryPath(Hook32Exports::kFileName);
  try {
    if (!FileExists(path)) platform::Abort();
    if (kernel_entries_.LoadLibraryEx32W == nullptr) platform::Abort();
    qm32dll_ = Module32(kernel_entries_.LoadLibraryEx32W(path.c_str(), 0, 0),
                        kernel_entries_.FreeLibrary32W);
    if (!qm32dll_) platform::Abort();
    ForEachHookExport(entries32_, [this](std::string_view name, auto& entry) {
      entry.address = GetProcAddress32OrAbort(qm32dll_.handle(), name);
    });
    window_ = window;
    return platform::LowWordOf(Call32(entries32_.InitHooksDll, kNoAddresses, window));
  } catch (const std::exception&) {
    ShowLoadError(path, window);
    return kLoadFailed;
  }
}

void HookLibrary::UnloadHookLibrary(platform::HWND window) {
  if (qm16dll_) {
    if (entries16_.UninstallHooksDll != nullptr) entries16_.UninstallHooksDll(window);
    platform::FreeLibrary(qm16dll_);
  } else if (qm32dll_) {
    if (kernel_entries_.CallProc32W != nullptr && entries32_.UninstallHooksDll) {
      Call32(entries32_.UninstallHooksDll, kNoAddresses, window);
    }
    qm32dll_.Free();
  }
  // The entry points of a freed library must never be called.
  entries16_ = {};
  entries32_ = {};
  window_ = platform::kNoWindow;
}

// ---- The wrappers

std::int16_t HookLibrary::HookInstallKeyboardFilter(bool on) {
  const std::int16_t flag = on ? 1 : 0;
  if (qm16dll_) return entries16_.InstallKeyboardFilter(flag);
  if (qm32dll_) {
    return platform::LowWordOf(
        Call32(entries32_.InstallKeyboardFilter, kNoAddresses, std::int32_t{flag}));
  }
  return -1;
}

void HookLibrary::HookDisplayText(std::string_view text, platform::HWND target, std::uint8_t after,
                                  std::uint32_t delay) {
  text = text.substr(0, text.find('\0'));
  if (qm16dll_) {
    // The library copies the text from a zero-terminated buffer of ours.
    const std::string terminated(text);
    entries16_.DisplayText(terminated.c_str(), target, after, delay);
  } else if (qm32dll_) {
    // QM32DLL cannot read our memory: the text goes over one byte at a time, then its end.
    constexpr std::size_t kMaxPosition = std::numeric_limits<std::int32_t>::max();
    text = text.substr(0, kMaxPosition);
    for (std::size_t position = 0; position < text.size(); ++position) {
      Call32(entries32_.SetText, kNoAddresses, static_cast<std::uint8_t>(text[position]),
             static_cast<std::int32_t>(position));
    }
    Call32(entries32_.SetText, kNoAddresses, std::uint8_t{0},
           static_cast<std::int32_t>(text.size()));
    Call32(entries32_.DisplayText, kNoAddresses, std::uint32_t{0}, target, after, delay);
  }
}

void HookLibrary::HookSetFSMState(std::int16_t state) {
  if (qm16dll_) {
    entries16_.SetFSMState(static_cast<std::uint8_t>(state));
  } else if (qm32dll_) {
    Call32(entries32_.SetFSMState, kNoAddresses, std::int32_t{state});
  }
}

std::int16_t HookLibrary::HookGetFSMState() {
  if (qm16dll_) return entries16_.GetFSMState();
  if (qm32dll_) return platform::LowWordOf(Call32(entries32_.GetFSMState, kNoAddresses));
  return 0;
}

void HookLibrary::HookSetJammedKey(KeyCode code) {
  if (qm16dll_) {
    entries16_.SetJammedKey(code);
  } else if (qm32dll_) {
    Call32(entries32_.SetJammedKey, kNoAddresses, std::uint32_t{code});
  }
}

KeyCode HookLibrary::HookGetJammedKey() {
  if (qm16dll_) return entries16_.GetJammedKey();
  if (qm32dll_) {
    return static_cast<KeyCode>(platform::LowWordOf(Call32(entries32_.GetJammedKey, kNoAddresses)));
  }
  return 0;
}

void HookLibrary::HookGetKeyCount(std::uint32_t& all, std::uint32_t& typing) {
  if (qm16dll_) {
    entries16_.GetKeyCount(&all, &typing);
  } else if (qm32dll_) {
    Call32(entries32_.GetKeyCount, kBothArgumentsAreAddresses, &all, &typing);
  } else {
    all = 0;
    typing = 0;
  }
}

void HookLibrary::HookResetKeyCount() {
  if (qm16dll_) {
    entries16_.ResetKeyCount();
  } else if (qm32dll_) {
    Call32(entries32_.ResetKeyCount, kNoAddresses);
  }
}

platform::HWND HookLibrary::HookGetCallingHwnd() {
  // The whole handle: a handle cut to its low word names another window, or none.
  if (qm16dll_) return entries16_.GetCallingHwnd();
  if (qm32dll_) return Call32(entries32_.GetCallingHwnd, kNoAddresses);
  return platform::kNoWindow;
}

std::uint32_t HookLibrary::HookGetCaretScreenPos() {
  if (qm16dll_) return entries16_.GetCaretScreenPos();
  if (qm32dll_) {
    return platform::LowDoubleWordOf(Call32(entries32_.GetCaretScreenPos, kNoAddresses));
  }
  return 0;
}

void HookLibrary::HookInstallPlayBackFunc() {
  // Its answer tells nothing the caller acts on.
  if (qm16dll_) {
    entries16_.InstallPlayBackFunc(1);
  } else if (qm32dll_) {
    Call32(entries32_.InstallPlayBackFunc, kNoAddresses, std::int32_t{1});
  }
}

void HookLibrary::HookWaitingForInsertDone() {
  if (qm16dll_) {
    entries16_.WaitingForInsertDone();
  } else if (qm32dll_) {
    Call32(entries32_.WaitingForInsertDone, kNoAddresses);
  }
}

// ---- The Win32 functions

void HookLibrary::KeybdEvent32(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags,
                               std::uint32_t extra) {
  if (!IsWin32Usable()) return;
  Call32(win32_.keybd_event, kNoAddresses, vk, scan, flags, extra);
}

bool HookLibrary::SetForegroundWindow32(platform::HWND window) {
  if (!IsWin32Usable() || window == platform::kNoWindow) return false;
  return platform::LowDoubleWordOf(Call32(win32_.SetForegroundWindow, kNoAddresses, window)) != 0;
}

platform::HWND HookLibrary::GetForegroundWindow32() {
  if (!IsWin32Usable()) return platform::kNoWindow;
  return Call32(win32_.GetForegroundWindow, kNoAddresses);
}

bool HookLibrary::AttachThreadInput32(std::uint32_t attach, std::uint32_t to, std::uint32_t on) {
  if (!IsWin32Usable() || attach == 0 || to == 0) return false;
  return platform::LowDoubleWordOf(
             Call32(win32_.AttachThreadInput, kNoAddresses, attach, to, on)) != 0;
}

std::uint32_t HookLibrary::GetWindowThreadProcessId32(platform::HWND window) {
  if (!IsWin32Usable() || window == platform::kNoWindow) return 0;
  // No process id is asked for: the address is null and is not translated.
  std::uint32_t* const no_process_id = nullptr;
  return platform::LowDoubleWordOf(
      Call32(win32_.GetWindowThreadProcessId, kNoAddresses, window, no_process_id));
}

bool HookLibrary::IsWindowsNT() {
  if (!IsWin32Usable()) return false;
  const std::uint32_t version = platform::LowDoubleWordOf(Call32(win32_.GetVersion, kNoAddresses));
  return (version & platform::win32::kVersionNotNT) == 0;
}

}  // namespace engine
