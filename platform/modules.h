// Modules: shared objects loaded by the full path that was checked and bound by name, the
// system's built-in modules, and the generic thunk through which the program reaches the
// 32-bit modules. Which system the program runs on (Windows 3.1, 95 or NT) is a setting, the
// system variant: it decides what the built-in modules offer, so every road of the program's
// binding of the hook library can be run.
//
// Two loaders, as on the 16-bit system:
// - LoadLibrary / GetProcAddress / FreeLibrary: the program's own loader. Export names are
//   matched without regard to case (a 16-bit library exports its names in capitals).
//   Built-in module: "KERNEL", which exports the generic thunk (LoadLibraryEx32W,
//   GetProcAddress32W, CallProc32W, FreeLibrary32W) except on Windows 3.1.
// - The 32-bit loader, reached only through KERNEL's thunk entry points: export names are
//   matched exactly. Built-in modules: "KERNEL32.DLL" (GetVersion) and "USER32.DLL"
//   (SetForegroundWindow, GetForegroundWindow, AttachThreadInput, GetWindowThreadProcessId,
//   keybd_event, over the desktop's functions of platform/hooks.h).
// Any other module is a shared object named by its full path; a bare name is never looked up
// on a search path, so a copy planted earlier on such a path is never the one loaded.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/win_types.h"

namespace platform {

// ---- The system variant

enum class SystemVariant { kWindows31, kWindows95, kWindowsNT };

// The variant set by SetSystemVariant; else the environment's QM_SYSTEM_VARIANT ("win31",
// "win95" or "nt"); else Windows NT.
SystemVariant CurrentSystemVariant();
// Tests choose the variant; nullopt goes back to the environment's (or the default).
void SetSystemVariant(std::optional<SystemVariant> variant);
// "win31", "win95", "nt" (any case); nullopt for anything else.
std::optional<SystemVariant> ParseSystemVariant(std::string_view text);

// Tests: makes a built-in module missing, as on a damaged system, or present again.
void SetSystemModuleMissing(std::string_view name, bool missing);

// ---- The program's own loader

// A loaded module; the load ends when the object is destroyed or freed. Empty: no module.
class Module {
 public:
  Module();
  ~Module();
  Module(Module&& other) noexcept;
  Module& operator=(Module&& other) noexcept;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  explicit operator bool() const { return loaded_ != nullptr; }

  struct Loaded;

 private:
  explicit Module(std::unique_ptr<Loaded> loaded);
  friend Module LoadLibrary(std::string_view name);
  friend void* GetProcAddress(const Module& module, std::string_view name);
  friend void FreeLibrary(Module& module);

  std::unique_ptr<Loaded> loaded_;
};

// A built-in module by its name, or a shared object by its full path (RTLD_NOW,
// RTLD_LOCAL). Empty when the module is missing or cannot be loaded, or when name is neither.
Module LoadLibrary(std::string_view name);
// The export of that name: as given, else in capitals; nullptr when there is none.
void* GetProcAddress(const Module& module, std::string_view name);
// Ends the load; the module is empty afterwards.
void FreeLibrary(Module& module);

// ---- The generic thunk

// A module of the 32-bit loader (0: none) and an entry point in one.
using HMODULE32 = std::uint64_t;
using PROC32 = void*;

// At most this many arguments travel through one CallProc32W.
constexpr std::uint32_t kMaxThunkArguments = 32;

// On this machine every argument travels as a 64-bit value (window handles whole, addresses as
// real pointers). Calling the entry point correctly needs its own signature, which only the
// caller knows: the caller passes the invoker made for that signature (ThunkCall below).
using ThunkInvoker = std::uint64_t (*)(PROC32 entry, const std::uint64_t* arguments);

// The types of KERNEL's thunk entry points.
using LoadLibraryEx32WProc = HMODULE32(const char* name, std::uint64_t file, std::uint32_t flags);
using GetProcAddress32WProc = PROC32(HMODULE32 module, const char* name);
using FreeLibrary32WProc = bool(HMODULE32 module);
// arguments[0..count) in the order of the entry's parameters, then the entry point, the mask of
// the arguments that are addresses (bit 0 the last argument, bit 1 the one before, ...) and
// the count. Answers the entry's result as a 64-bit value; 0 when the call is refused (no
// entry, too many arguments, a mask bit beyond the arguments).
using CallProc32WProc = std::uint64_t(const std::uint64_t* arguments, PROC32 entry,
                                      std::uint32_t address_mask, std::uint32_t count,
                                      ThunkInvoker invoker);

// The types of the 32-bit system functions of the built-in modules, with this machine's
// widths (window handles 64 bits).
namespace win32 {
using GetVersionProc = std::uint32_t();
using SetForegroundWindowProc = std::int32_t(HWND window);
using GetForegroundWindowProc = HWND();
using AttachThreadInputProc = std::int32_t(std::uint32_t attach, std::uint32_t to, std::int32_t on);
using GetWindowThreadProcessIdProc = std::uint32_t(HWND window, std::uint32_t* process_id);
using KeybdEventProc = void(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags,
                            std::uintptr_t extra);

// GetVersion: bit 31 set on Windows 95, clear on Windows NT.
constexpr std::uint32_t kVersionNotNT = 0x80000000u;
}  // namespace win32

// How a value travels through the thunk and is taken back as the parameter's own type:
// signed values are sign-extended, unsigned values and handles zero-extended, addresses are
// the pointer's bits.
template <typename T>
std::uint64_t ToThunkValue(T value) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<std::uintptr_t>(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? 1 : 0;
  } else if constexpr (std::is_signed_v<T>) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
  } else {
    return static_cast<std::uint64_t>(value);
  }
}

template <typename T>
T FromThunkValue(std::uint64_t value) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<T>(static_cast<std::uintptr_t>(value));
  } else if constexpr (std::is_same_v<T, bool>) {
    return value != 0;
  } else {
    return static_cast<T>(value);
  }
}

// The invoker for an entry point of type Signature.
template <typename Signature>
struct ThunkCall;

template <typename Result, typename... Parameters>
struct ThunkCall<Result(Parameters...)> {
  static constexpr std::uint32_t kArgumentCount = sizeof...(Parameters);

  static std::uint64_t Invoke(PROC32 entry, const std::uint64_t* arguments) {
    auto* function = reinterpret_cast<Result (*)(Parameters...)>(entry);
    return [&]<std::size_t... I>(std::index_sequence<I...>)->std::uint64_t {
      if constexpr (std::is_void_v<Result>) {
        function(FromThunkValue<Parameters>(arguments[I])...);
        return 0;
      } else {
        return ToThunkValue(function(FromThunkValue<Parameters>(arguments[I])...));
      }
    }
    (std::index_sequence_for<Parameters...>{});
  }
};

// An entry point of the 32-bit loader that is known to have the type Signature.
template <typename Signature>
struct Entry32 {
  PROC32 address = nullptr;
  explicit operator bool() const { return address != nullptr; }
};

// Calls entry through KERNEL's CallProc32W with the thunk's shape: the values, the entry
// point, the mask of the address arguments and the count. 0 when call_proc is not bound.
template <typename Signature, typename... Values>
std::uint64_t CallProc32(CallProc32WProc* call_proc, Entry32<Signature> entry,
                         std::uint32_t address_mask, Values... values) {
  static_assert(sizeof...(Values) == ThunkCall<Signature>::kArgumentCount,
                "one value for each parameter of the entry point");
  if (call_proc == nullptr) return 0;
  const std::array<std::uint64_t, sizeof...(Values)> arguments{ToThunkValue(values)...};
  return call_proc(arguments.data(), entry.address, address_mask,
                   ThunkCall<Signature>::kArgumentCount, &ThunkCall<Signature>::Invoke);
}

// A 16-bit result is the low word of the thunk's answer.
inline std::int16_t LowWordOf(std::uint64_t answer) {
  return static_cast<std::int16_t>(answer & 0xFFFFu);
}
inline std::uint32_t LowDoubleWordOf(std::uint64_t answer) {
  return static_cast<std::uint32_t>(answer & 0xFFFFFFFFu);
}

}  // namespace platform
