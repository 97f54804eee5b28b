#include "tests/dll32/hook_library_under_test.h"

#include <dlfcn.h>

#include <stdexcept>

namespace hook_library_test {
namespace {

using platform::HWND;

std::string UpperCase(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

template <typename Signature>
Signature* As(void* entry) {
  return reinterpret_cast<Signature*>(entry);
}

}  // namespace

std::string BuildName(Build build) { return build == Build::k16 ? "QM16DLL" : "QM32DLL"; }

std::string LibraryPath(Build build) {
  return std::string(QM_HOOK_LIBRARY_DIR) + "/" + BuildName(build) + ".so";
}

HookLibraryUnderTest::HookLibraryUnderTest(Build build) : build_(build) {
  handle_ = ::dlopen(LibraryPath(build).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) throw std::runtime_error(::dlerror());
}

HookLibraryUnderTest::~HookLibraryUnderTest() { ::dlclose(handle_); }

void* HookLibraryUnderTest::Find(const char* name) const { return ::dlsym(handle_, name); }

void* HookLibraryUnderTest::Bind(const char* mixed_case) const {
  void* entry = Find(is16() ? UpperCase(mixed_case).c_str() : mixed_case);
  if (entry == nullptr) throw std::runtime_error(std::string("no export ") + mixed_case);
  return entry;
}

int HookLibraryUnderTest::InitHooksDll(HWND window) {
  void* entry = Bind("InitHooksDll");
  return is16() ? As<std::int16_t(HWND)>(entry)(window) : As<std::int32_t(HWND)>(entry)(window);
}

void HookLibraryUnderTest::UninstallHooksDll(HWND window) {
  As<void(HWND)>(Bind("UninstallHooksDll"))(window);
}

int HookLibraryUnderTest::InstallKeyboardFilter(bool on) {
  void* entry = Bind("InstallKeyboardFilter");
  return is16() ? As<std::int16_t(std::int16_t)>(entry)(on ? 1 : 0)
                : As<std::int32_t(std::int32_t)>(entry)(on ? 1 : 0);
}

void HookLibraryUnderTest::SetFSMState(std::uint8_t state) {
  As<void(std::uint8_t)>(Bind("SetFSMState"))(state);
}

int HookLibraryUnderTest::GetFSMState() {
  void* entry = Bind("GetFSMState");
  return is16() ? As<std::int16_t()>(entry)() : As<std::int32_t()>(entry)();
}

void HookLibraryUnderTest::SetJammedKey(std::uint16_t code) {
  As<void(std::uint16_t)>(Bind("SetJammedKey"))(code);
}

std::uint16_t HookLibraryUnderTest::GetJammedKey() {
  return As<std::uint16_t()>(Bind("GetJammedKey"))();
}

void HookLibraryUnderTest::GetKeyCount(std::uint32_t& all, std::uint32_t& typing) {
  As<void(std::uint32_t*, std::uint32_t*)>(Bind("GetKeyCount"))(&all, &typing);
}

void HookLibraryUnderTest::ResetKeyCount() { As<void()>(Bind("ResetKeyCount"))(); }

HWND HookLibraryUnderTest::GetCallingHwnd() { return As<HWND()>(Bind("GetCallingHwnd"))(); }

std::uint32_t HookLibraryUnderTest::GetCaretScreenPos() {
  return As<std::uint32_t()>(Bind("GetCaretScreenPos"))();
}

void HookLibraryUnderTest::SetHotKey(std::uint8_t key) {
  As<void(std::uint8_t)>(Bind("SetHotKey"))(key);
}

std::uint8_t HookLibraryUnderTest::GetHotKey() { return As<std::uint8_t()>(Bind("GetHotKey"))(); }

int HookLibraryUnderTest::InstallPlayBackFunc(bool on) {
  void* entry = Bind("InstallPlayBackFunc");
  return is16() ? As<std::int16_t(std::int16_t)>(entry)(on ? 1 : 0)
                : As<std::int32_t(std::int32_t)>(entry)(on ? 1 : 0);
}

void HookLibraryUnderTest::WaitingForInsertDone() { As<void()>(Bind("WaitingForInsertDone"))(); }

void HookLibraryUnderTest::SetText(std::uint8_t character, std::int32_t position) {
  As<void(std::uint8_t, std::int32_t)>(Bind("SetText"))(character, position);
}

void HookLibraryUnderTest::SimKey(std::uint32_t vk, std::uint32_t scan, std::uint32_t flags,
                                  std::uint32_t extra) {
  As<void(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t)>(Bind("SimKey"))(
      vk, scan, flags, extra);
}

int HookLibraryUnderTest::DisplayText32(HWND target, std::uint8_t after, std::uint32_t delay) {
  return As<std::int32_t(std::uint32_t, HWND, std::uint8_t, std::uint32_t)>(Bind("DisplayText"))(
      0, target, after, delay);
}

int HookLibraryUnderTest::DisplayText16(const char* text, HWND target, std::uint8_t after,
                                        std::uint32_t delay) {
  return As<std::int16_t(const char*, HWND, std::uint8_t, std::uint32_t)>(Bind("DisplayText"))(
      text, target, after, delay);
}

int HookLibraryUnderTest::DisplayText(std::string_view text, HWND target, std::uint8_t after,
                                      std::uint32_t delay) {
  if (is16()) {
    const std::string terminated(text);
    return DisplayText16(terminated.c_str(), target, after, delay);
  }
  const std::size_t length =
      text.find('\0') == std::string_view::npos ? text.size() : text.find('\0');
  for (std::size_t i = 0; i < length; ++i) {
    SetText(static_cast<std::uint8_t>(text[i]), static_cast<std::int32_t>(i));
  }
  SetText(0, static_cast<std::int32_t>(length));
  return DisplayText32(target, after, delay);
}

}  // namespace hook_library_test
