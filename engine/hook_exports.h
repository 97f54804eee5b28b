// The exports of the keyboard hook library as the main program binds them: their names, the
// order in which they are bound, and their types in each build. QM16DLL has the 16-bit
// widths (int 16 bits) and exports its names in capitals; QM32DLL has the 32-bit widths and
// the mixed-case names. Window handles are whole (64 bits) in both builds.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/win_types.h"

namespace engine {

struct Hook16Exports {
  using HWND = platform::HWND;
  static constexpr std::string_view kFileName = "QM16DLL.so";
  static constexpr bool kHasSetText = false;
  using InitHooksDll = std::int16_t(HWND window);
  using InstallKeyboardFilter = std::int16_t(std::int16_t on);
  using DisplayText = std::int16_t(const char* text, HWND target, std::uint8_t after,
                                   std::uint32_t delay);
  using SetFSMState = void(std::uint8_t state);
  using GetFSMState = std::int16_t();
  using SetHotKey = void(std::uint8_t key);
  using GetHotKey = std::uint8_t();
  using SetJammedKey = void(std::uint16_t code);
  using GetJammedKey = std::uint16_t();
  using GetKeyCount = void(std::uint32_t* all, std::uint32_t* typing);
  using ResetKeyCount = void();
  using UninstallHooksDll = void(HWND window);
  using GetCallingHwnd = HWND();
  using GetCaretScreenPos = std::uint32_t();
  using InstallPlayBackFunc = std::int16_t(std::int16_t on);
  using WaitingForInsertDone = void();
  // Not exported by QM16DLL: the text travels by address.
  using SetText = void(std::uint8_t character, std::int32_t position);
};

struct Hook32Exports {
  using HWND = platform::HWND;
  static constexpr std::string_view kFileName = "QM32DLL.so";
  static constexpr bool kHasSetText = true;
  using InitHooksDll = std::int32_t(HWND window);
  using InstallKeyboardFilter = std::int32_t(std::int32_t on);
  // The first value is ignored: the text has come before, by SetText.
  using DisplayText = std::int32_t(std::uint32_t ignored, HWND target, std::uint8_t after,
                                   std::uint32_t delay);
  using SetFSMState = void(std::uint8_t state);
  using GetFSMState = std::int32_t();
  using SetHotKey = void(std::uint8_t key);
  using GetHotKey = std::uint8_t();
  using SetJammedKey = void(std::uint16_t code);
  using GetJammedKey = std::uint16_t();
  using GetKeyCount = void(std::uint32_t* all, std::uint32_t* typing);
  using ResetKeyCount = void();
  using UninstallHooksDll = void(HWND window);
  using GetCallingHwnd = HWND();
  using GetCaretScreenPos = std::uint32_t();
  using SetText = void(std::uint8_t character, std::int32_t position);
  using InstallPlayBackFunc = std::int32_t(std::int32_t on);
  using WaitingForInsertDone = void();
};

// One entry point per export of a build: EntryOf<Signature> is how the binding holds it.
template <template <typename> class EntryOf, typename Exports>
struct HookEntries {
  using Build = Exports;
  EntryOf<typename Exports::InitHooksDll> InitHooksDll{};
  EntryOf<typename Exports::InstallKeyboardFilter> InstallKeyboardFilter{};
  EntryOf<typename Exports::DisplayText> DisplayText{};
  EntryOf<typename Exports::SetFSMState> SetFSMState{};
  EntryOf<typename Exports::GetFSMState> GetFSMState{};
  EntryOf<typename Exports::SetHotKey> SetHotKey{};
  EntryOf<typename Exports::GetHotKey> GetHotKey{};
  EntryOf<typename Exports::SetJammedKey> SetJammedKey{};
  EntryOf<typename Exports::GetJammedKey> GetJammedKey{};
  EntryOf<typename Exports::GetKeyCount> GetKeyCount{};
  EntryOf<typename Exports::ResetKeyCount> ResetKeyCount{};
  EntryOf<typename Exports::UninstallHooksDll> UninstallHooksDll{};
  EntryOf<typename Exports::GetCallingHwnd> GetCallingHwnd{};
  EntryOf<typename Exports::GetCaretScreenPos> GetCaretScreenPos{};
  EntryOf<typename Exports::SetText> SetText{};
  EntryOf<typename Exports::InstallPlayBackFunc> InstallPlayBackFunc{};
  EntryOf<typename Exports::WaitingForInsertDone> WaitingForInsertDone{};
};

// Visits every export of a build's entry table in the order they are bound, with its
// mixed-case name.
template <typename Entries, typename Visitor>
void ForEachHookExport(Entries& entries, Visitor&& visit) {
  visit(std::string_view("InitHooksDll"), entries.InitHooksDll);
  visit(std::string_view("InstallKeyboardFilter"), entries.InstallKeyboardFilter);
  visit(std::string_view("DisplayText"), entries.DisplayText);
  visit(std::string_view("SetFSMState"), entries.SetFSMState);
  visit(std::string_view("GetFSMState"), entries.GetFSMState);
  visit(std::string_view("SetHotKey"), entries.SetHotKey);
  visit(std::string_view("GetHotKey"), entries.GetHotKey);
  visit(std::string_view("SetJammedKey"), entries.SetJammedKey);
  visit(std::string_view("GetJammedKey"), entries.GetJammedKey);
  visit(std::string_view("GetKeyCount"), entries.GetKeyCount);
  visit(std::string_view("ResetKeyCount"), entries.ResetKeyCount);
  visit(std::string_view("UninstallHooksDll"), entries.UninstallHooksDll);
  visit(std::string_view("GetCallingHwnd"), entries.GetCallingHwnd);
  visit(std::string_view("GetCaretScreenPos"), entries.GetCaretScreenPos);
  if constexpr (Entries::Build::kHasSetText) {
    visit(std::string_view("SetText"), entries.SetText);
  }
  visit(std::string_view("InstallPlayBackFunc"), entries.InstallPlayBackFunc);
  visit(std::string_view("WaitingForInsertDone"), entries.WaitingForInsertDone);
}

}  // namespace engine
