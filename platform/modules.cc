#include "platform/modules.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/hooks.h"

namespace platform {
namespace {

// ---- The system variant

constexpr int kNoVariantSet = -1;

std::atomic<int>& ChosenVariant() {
  static std::atomic<int> variant{kNoVariantSet};
  return variant;
}

// ---- Built-in modules

struct BuiltInExport {
  std::string_view name;
  void* address;
  // KERNEL's thunk entry points do not exist on Windows 3.1.
  bool needs_thunk = false;
};

struct BuiltInModule {
  std::string_view name;
  std::vector<BuiltInExport> exports;
};

template <typename Function>
void* AddressOf(Function* function) {
  return reinterpret_cast<void*>(function);
}

std::mutex& MissingModulesMutex() {
  static std::mutex mutex;
  return mutex;
}

std::set<std::string>& MissingModules() {
  static std::set<std::string> names;  // in capitals
  return names;
}

bool IsModuleMissing(std::string_view name) {
  std::lock_guard lock(MissingModulesMutex());
  return MissingModules().count(AnsiUpperCase(name)) != 0;
}

// ---- Loaded modules

struct DlClose {
  void operator()(void* handle) const { ::dlclose(handle); }
};

}  // namespace

// Either a shared object or a built-in module. The 16-bit loader matches export names without
// regard to case, the 32-bit loader exactly.
struct Module::Loaded {
  std::unique_ptr<void, DlClose> shared_object;
  const BuiltInModule* built_in = nullptr;
  bool any_case = false;

  void* Find(std::string_view name) const {
    if (built_in != nullptr) return FindBuiltIn(name);
    void* address = Lookup(std::string(name));
    if (address == nullptr && any_case) address = Lookup(AnsiUpperCase(name));
    return address;
  }

 private:
  void* Lookup(const std::string& name) const {
    ::dlerror();
    return ::dlsym(shared_object.get(), name.c_str());
  }

  void* FindBuiltIn(std::string_view name) const {
    const bool has_thunk = CurrentSystemVariant() != SystemVariant::kWindows31;
    for (const BuiltInExport& entry : built_in->exports) {
      const bool same = any_case ? AnsiSameText(entry.name, name) : entry.name == name;
      if (same && (has_thunk || !entry.needs_thunk)) return entry.address;
    }
    return nullptr;
  }
};

namespace {

bool IsFullPath(std::string_view name) { return !name.empty() && name.front() == '/'; }

const BuiltInModule* FindBuiltInModule(const std::vector<BuiltInModule>& modules,
                                       std::string_view name) {
  for (const BuiltInModule& module : modules) {
    if (AnsiSameText(module.name, name)) return &module;
  }
  return nullptr;
}

// A built-in module of the list, or the shared object at a full path; nullptr otherwise.
std::unique_ptr<Module::Loaded> OpenModule(const std::vector<BuiltInModule>& built_ins,
                                           std::string_view name, bool any_case) {
  auto loaded = std::make_unique<Module::Loaded>();
  loaded->any_case = any_case;
  if (const BuiltInModule* built_in = FindBuiltInModule(built_ins, name)) {
    if (IsModuleMissing(name)) return nullptr;
    loaded->built_in = built_in;
    return loaded;
  }
  if (!IsFullPath(name) || name.find('\0') != std::string_view::npos) return nullptr;
  loaded->shared_object.reset(::dlopen(std::string(name).c_str(), RTLD_NOW | RTLD_LOCAL));
  if (!loaded->shared_object) return nullptr;
  return loaded;
}

// ---- The 32-bit loader: a table of loaded modules by handle

struct Modules32 {
  std::mutex mutex;
  std::map<HMODULE32, std::unique_ptr<Module::Loaded>> loaded;
  HMODULE32 next_handle = 1;
};

Modules32& TheModules32() {
  static Modules32 modules;
  return modules;
}

// ---- KERNEL32.DLL and USER32.DLL, over the desktop's functions. Nothing is thrown back
// through the thunk: a failure answers 0.

std::uint32_t Win32GetVersion() {
  // Windows 95 is version 4.0 build 950, with bit 31 set; NT is 4.0 build 1381.
  return CurrentSystemVariant() == SystemVariant::kWindowsNT ? 0x05650004u : 0xC3B60004u;
}

std::int32_t Win32SetForegroundWindow(HWND window) {
  try {
    return SetForegroundWindow(window) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

HWND Win32GetForegroundWindow() {
  try {
    return GetForegroundWindow();
  } catch (...) {
    return kNoWindow;
  }
}

std::int32_t Win32AttachThreadInput(std::uint32_t attach, std::uint32_t to, std::int32_t on) {
  try {
    return AttachThreadInput(attach, to, on != 0) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

std::uint32_t Win32GetWindowThreadProcessId(HWND window, std::uint32_t* process_id) {
  // The desktop tells the thread of a window, not its process.
  if (process_id != nullptr) *process_id = 0;
  try {
    return GetWindowThreadProcessId(window);
  } catch (...) {
    return 0;
  }
}

void Win32KeybdEvent(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags,
                     std::uintptr_t extra) {
  try {
    keybd_event(vk, scan, flags, extra);
  } catch (...) {
  }
}

static_assert(std::is_same_v<decltype(Win32GetVersion), win32::GetVersionProc>);
static_assert(std::is_same_v<decltype(Win32SetForegroundWindow), win32::SetForegroundWindowProc>);
static_assert(std::is_same_v<decltype(Win32GetForegroundWindow), win32::GetForegroundWindowProc>);
static_assert(std::is_same_v<decltype(Win32AttachThreadInput), win32::AttachThreadInputProc>);
static_assert(
    std::is_same_v<decltype(Win32GetWindowThreadProcessId), win32::GetWindowThreadProcessIdProc>);
static_assert(std::is_same_v<decltype(Win32KeybdEvent), win32::KeybdEventProc>);

const std::vector<BuiltInModule>& BuiltInModules32() {
  static const std::vector<BuiltInModule> modules = {
      {"KERNEL32.DLL", {{"GetVersion", AddressOf(&Win32GetVersion)}}},
      {"USER32.DLL",
       {{"SetForegroundWindow", AddressOf(&Win32SetForegroundWindow)},
        {"GetForegroundWindow", AddressOf(&Win32GetForegroundWindow)},
        {"AttachThreadInput", AddressOf(&Win32AttachThreadInput)},
        {"GetWindowThreadProcessId", AddressOf(&Win32GetWindowThreadProcessId)},
        {"keybd_event", AddressOf(&Win32KeybdEvent)}}},
  };
  return modules;
}

// ---- KERNEL's generic thunk

HMODULE32 LoadLibraryEx32W(const char* name, std::uint64_t file, std::uint32_t flags) {
  // The reserved file handle must be 0; no load flags are offered.
  if (name == nullptr || file != 0 || flags != 0) return 0;
  try {
    auto loaded = OpenModule(BuiltInModules32(), name, /*any_case=*/false);
    if (!loaded) return 0;
    Modules32& modules = TheModules32();
    std::lock_guard lock(modules.mutex);
    const HMODULE32 handle = modules.next_handle++;
    modules.loaded.emplace(handle, std::move(loaded));
    return handle;
  } catch (...) {
    return 0;
  }
}

PROC32 GetProcAddress32W(HMODULE32 module, const char* name) {
  if (name == nullptr) return nullptr;
  try {
    Modules32& modules = TheModules32();
    std::lock_guard lock(modules.mutex);
    const auto found = modules.loaded.find(module);
    return found == modules.loaded.end() ? nullptr : found->second->Find(name);
  } catch (...) {
    return nullptr;
  }
}

bool FreeLibrary32W(HMODULE32 module) {
  std::unique_ptr<Module::Loaded> freed;  // closed outside the lock
  Modules32& modules = TheModules32();
  std::lock_guard lock(modules.mutex);
  const auto found = modules.loaded.find(module);
  if (found == modules.loaded.end()) return false;
  freed = std::move(found->second);
  modules.loaded.erase(found);
  return true;
}

std::uint64_t CallProc32W(const std::uint64_t* arguments, PROC32 entry, std::uint32_t address_mask,
                          std::uint32_t count, ThunkInvoker invoker) {
  if (entry == nullptr || invoker == nullptr || count > kMaxThunkArguments) return 0;
  if (count > 0 && arguments == nullptr) return 0;
  if (count < 32 && (address_mask >> count) != 0) return 0;
  // The arguments flagged as addresses are real pointers on this machine: nothing to
  // translate.
  try {
    return invoker(entry, arguments);
  } catch (...) {
    return 0;
  }
}

static_assert(std::is_same_v<decltype(LoadLibraryEx32W), LoadLibraryEx32WProc>);
static_assert(std::is_same_v<decltype(GetProcAddress32W), GetProcAddress32WProc>);
static_assert(std::is_same_v<decltype(FreeLibrary32W), FreeLibrary32WProc>);
static_assert(std::is_same_v<decltype(CallProc32W), CallProc32WProc>);

const std::vector<BuiltInModule>& BuiltInModules16() {
  static const std::vector<BuiltInModule> modules = {
      {"KERNEL",
       {{"LoadLibraryEx32W", AddressOf(&LoadLibraryEx32W), true},
        {"GetProcAddress32W", AddressOf(&GetProcAddress32W), true},
        {"CallProc32W", AddressOf(&CallProc32W), true},
        {"FreeLibrary32W", AddressOf(&FreeLibrary32W), true}}},
  };
  return modules;
}

}  // namespace

SystemVariant CurrentSystemVariant() {
  const int chosen = ChosenVariant().load();
  if (chosen != kNoVariantSet) return static_cast<SystemVariant>(chosen);
  const char* setting = std::getenv("QM_SYSTEM_VARIANT");
  if (setting == nullptr) return SystemVariant::kWindowsNT;
  return ParseSystemVariant(setting).value_or(SystemVariant::kWindowsNT);
}

void SetSystemVariant(std::optional<SystemVariant> variant) {
  ChosenVariant().store(variant ? static_cast<int>(*variant) : kNoVariantSet);
}

std::optional<SystemVariant> ParseSystemVariant(std::string_view text) {
  struct Named {
    std::string_view name;
    SystemVariant variant;
  };
  static constexpr Named kVariants[] = {{"win31", SystemVariant::kWindows31},
                                        {"win95", SystemVariant::kWindows95},
                                        {"nt", SystemVariant::kWindowsNT}};
  for (const Named& named : kVariants) {
    if (AnsiSameText(named.name, text)) return named.variant;
  }
  return std::nullopt;
}

void SetSystemModuleMissing(std::string_view name, bool missing) {
  std::lock_guard lock(MissingModulesMutex());
  if (missing) {
    MissingModules().insert(AnsiUpperCase(name));
  } else {
    MissingModules().erase(AnsiUpperCase(name));
  }
}

Module::Module() = default;
Module::~Module() = default;
Module::Module(Module&& other) noexcept = default;
Module& Module::operator=(Module&& other) noexcept = default;
Module::Module(std::unique_ptr<Loaded> loaded) : loaded_(std::move(loaded)) {}

Module LoadLibrary(std::string_view name) {
  return Module(OpenModule(BuiltInModules16(), name, /*any_case=*/true));
}

void* GetProcAddress(const Module& module, std::string_view name) {
  if (!module.loaded_ || name.find('\0') != std::string_view::npos) return nullptr;
  return module.loaded_->Find(name);
}

void FreeLibrary(Module& module) { module.loaded_.reset(); }

}  // namespace platform
