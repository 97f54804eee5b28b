// The fixture every hook-library test runs in, once for each build: a fresh simulated desktop,
// a fresh copy of the library, the main program's windows (an application window that owns
// the main window the library reports to) and a target program's window with the focus.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dll32/hook_messages.h"
#include "platform/hooks.h"
#include "platform/messages.h"
#include "platform/sim/sim_desktop.h"
#include "tests/dll32/hook_library_under_test.h"

namespace hook_library_test {

struct Received {
  platform::UINT message = 0;
  platform::WPARAM wparam = 0;
  platform::LPARAM lparam = 0;
};

// The main window as the library sees it: it records every message and answers what the
// test says (0 unless told).
class MainWindowStub : public platform::WindowProcedure {
 public:
  platform::LRESULT HandleMessage(platform::UINT message, platform::WPARAM wparam,
                                  platform::LPARAM lparam) override;
  std::vector<Received> Of(platform::UINT message) const;

  std::vector<Received> received;
  std::function<platform::LRESULT(platform::UINT, platform::WPARAM, platform::LPARAM)> answer;
};

// A window procedure that does nothing (the application window).
class SilentWindow : public platform::WindowProcedure {
 public:
  platform::LRESULT HandleMessage(platform::UINT, platform::WPARAM, platform::LPARAM) override {
    return 0;
  }
};

class HookLibraryTest : public ::testing::TestWithParam<Build> {
 protected:
  void SetUp() override;
  void TearDown() override;

  HookLibraryUnderTest& library() { return *library_; }
  platform::sim::SimDesktop& desktop() { return *desktop_; }
  platform::HWND main() const { return main_window_.handle(); }
  platform::HWND application() const { return application_window_.handle(); }
  bool is16() const { return GetParam() == Build::k16; }

  // As the main program starts: InitHooksDll, InstallKeyboardFilter(TRUE), FSM_QUIET.
  void StartLikeTheProgram();
  // The user presses and releases the hot key (F10, taken by the main window) in the
  // focused window; the main window's answer to other reports is left as it was.
  void PressTrigger(std::uint8_t vk = platform::VK_F10);
  // Types a text through the build's road and lets it drain as the main program's typing
  // timer does; answers the key state afterwards.
  int TypeText(std::string_view text, platform::HWND target = platform::kNoWindow,
               std::uint32_t delay = 0);
  // The injected key events since the log was last cleared, as "+Shift +H -H -Shift".
  std::string InjectedKeys() const;
  void ExpectNoKeyDown();

  platform::sim::SimDesktop* desktop_ = nullptr;
  MainWindowStub main_stub_;
  SilentWindow application_stub_;
  platform::OwnWindow application_window_{application_stub_};
  platform::OwnWindow main_window_{main_stub_};
  std::unique_ptr<HookLibraryUnderTest> library_;
  platform::HWND target_ = platform::kNoWindow;
  std::uint8_t hot_key_ = platform::VK_F10;
};

// The name of a key in InjectedKeys.
std::string KeyName(int vk);
// A key escape as the tag expansion writes it into a text.
std::string KeyEscape(std::uint16_t key_code);

std::string BuildParamName(const ::testing::TestParamInfo<Build>& info);

}  // namespace hook_library_test

#define QM_FOR_BOTH_BUILDS(fixture)                                                        \
  INSTANTIATE_TEST_SUITE_P(                                                                \
      Builds, fixture,                                                                     \
      ::testing::Values(::hook_library_test::Build::k16, ::hook_library_test::Build::k32), \
      ::hook_library_test::BuildParamName)
