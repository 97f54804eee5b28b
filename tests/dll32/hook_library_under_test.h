// One build of the hook library, loaded from the program folder by its full path (a fresh copy
// for each test), with its exports bound by the names that build carries and called with the
// widths it has.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/win_types.h"

namespace hook_library_test {

enum class Build { k16, k32 };

std::string BuildName(Build build);  // "QM16DLL" or "QM32DLL"
inline void PrintTo(Build build, std::ostream* out) { *out << BuildName(build); }
std::string LibraryPath(Build build);

class HookLibraryUnderTest {
 public:
  explicit HookLibraryUnderTest(Build build);
  ~HookLibraryUnderTest();
  HookLibraryUnderTest(const HookLibraryUnderTest&) = delete;
  HookLibraryUnderTest& operator=(const HookLibraryUnderTest&) = delete;

  Build build() const { return build_; }
  bool is16() const { return build_ == Build::k16; }

  int InitHooksDll(platform::HWND window);
  void UninstallHooksDll(platform::HWND window);
  int InstallKeyboardFilter(bool on);
  void SetFSMState(std::uint8_t state);
  int GetFSMState();
  void SetJammedKey(std::uint16_t code);
  std::uint16_t GetJammedKey();
  void GetKeyCount(std::uint32_t& all, std::uint32_t& typing);
  void ResetKeyCount();
  platform::HWND GetCallingHwnd();
  std::uint32_t GetCaretScreenPos();
  void SetHotKey(std::uint8_t key);
  std::uint8_t GetHotKey();
  int InstallPlayBackFunc(bool on);
  void WaitingForInsertDone();
  // QM32DLL only.
  void SetText(std::uint8_t character, std::int32_t position);
  void SimKey(std::uint32_t vk, std::uint32_t scan, std::uint32_t flags, std::uint32_t extra);
  int DisplayText32(platform::HWND target, std::uint8_t after, std::uint32_t delay);
  // QM16DLL only: the text as a pointer (nullptr allowed).
  int DisplayText16(const char* text, platform::HWND target, std::uint8_t after,
                    std::uint32_t delay);

  // The text road of the build, as the main program's binding takes it: QM16DLL gets the text
  // itself; QM32DLL one SetText per byte, SetText(0, length), then DisplayText.
  int DisplayText(std::string_view text, platform::HWND target, std::uint8_t after,
                  std::uint32_t delay);

  // An export by the name this build gives it; nullptr when it has none.
  void* Find(const char* name) const;

 private:
  void* Bind(const char* mixed_case) const;

  Build build_;
  void* handle_ = nullptr;
};

}  // namespace hook_library_test
