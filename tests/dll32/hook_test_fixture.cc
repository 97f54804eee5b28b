#include "tests/dll32/hook_test_fixture.h"

#include <cstdio>

namespace hook_library_test {

using platform::HWND;
using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::WPARAM;

LRESULT MainWindowStub::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  received.push_back({message, wparam, lparam});
  return answer ? answer(message, wparam, lparam) : 0;
}

std::vector<Received> MainWindowStub::Of(UINT message) const {
  std::vector<Received> found;
  for (const Received& r : received) {
    if (r.message == message) found.push_back(r);
  }
  return found;
}

void HookLibraryTest::SetUp() {
  desktop_ = &platform::sim::InstallSimDesktop();
  library_ = std::make_unique<HookLibraryUnderTest>(GetParam());
  desktop().DescribeOwnWindow(main(), {.owner = application()});
  target_ = desktop().CreateWindow({.caret = {5, 7}, .origin = {100, 200}});
  desktop().SetFocus(target_);
}

void HookLibraryTest::TearDown() {
  library().InstallPlayBackFunc(false);
  library().InstallKeyboardFilter(false);
  library().UninstallHooksDll(main());
  library_.reset();
  platform::DispatchPostedMessages();
  EXPECT_FALSE(platform::HasHooks(platform::WH_KEYBOARD));
  EXPECT_FALSE(platform::HasHooks(platform::WH_JOURNALPLAYBACK));
}

void HookLibraryTest::StartLikeTheProgram() {
  ASSERT_EQ(library().InitHooksDll(main()), 0);
  ASSERT_EQ(library().InstallKeyboardFilter(true), 0);
  library().SetFSMState(hook_library::FSM_QUIET);
}

void HookLibraryTest::PressTrigger(std::uint8_t vk) {
  hot_key_ = vk;
  auto previous = main_stub_.answer;
  main_stub_.answer = [this, previous](UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
    if (message == hook_library::UM_HOOKKEY && (wparam & 0xFF) == hot_key_) return 1;
    return previous ? previous(message, wparam, lparam) : 0;
  };
  desktop().UserPress(vk);
  main_stub_.answer = previous;
}

int HookLibraryTest::TypeText(std::string_view text, HWND target, std::uint32_t delay) {
  library().DisplayText(text, target, static_cast<std::uint8_t>(hook_library::FSM_LISTEN), delay);
  EXPECT_TRUE(desktop().RunUntilIdle());
  // The typing timer asks while the state is FSM_TYPING or FSM_ENDTYPING.
  const int state = library().GetFSMState();
  if (state == hook_library::FSM_TYPING || state == hook_library::FSM_ENDTYPING) {
    library().WaitingForInsertDone();
  }
  EXPECT_TRUE(desktop().RunUntilIdle());
  return library().GetFSMState();
}

std::string KeyName(int vk) {
  struct Named {
    int vk;
    const char* name;
  };
  static constexpr Named kNames[] = {
      {platform::VK_SHIFT, "Shift"},  {platform::VK_CONTROL, "Ctrl"}, {platform::VK_MENU, "Alt"},
      {platform::VK_RETURN, "Enter"}, {platform::VK_INSERT, "Ins"},   {platform::VK_TAB, "Tab"},
      {platform::VK_BACK, "Bksp"},    {platform::VK_SPACE, "Space"},  {platform::VK_F10, "F10"},
      {platform::VK_CAPITAL, "Caps"}, {platform::VK_ESCAPE, "Esc"},
  };
  for (const Named& named : kNames) {
    if (named.vk == vk) return named.name;
  }
  if (vk >= platform::VK_NUMPAD0 && vk <= platform::VK_NUMPAD0 + 9) {
    return "Num" + std::to_string(vk - platform::VK_NUMPAD0);
  }
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, char(vk));
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", vk);
  return hex;
}

std::string KeyEscape(std::uint16_t key_code) {
  std::string escape(1, '\x01');
  escape += static_cast<char>((key_code >> 8) + 1);
  escape += static_cast<char>((key_code & 0xFF) + 1);
  return escape;
}

std::string HookLibraryTest::InjectedKeys() const {
  std::string keys;
  for (const platform::sim::SimKeyEvent& event : desktop_->key_log()) {
    if (!event.injected) continue;
    if (!keys.empty()) keys += ' ';
    keys += (event.key_data & platform::kKeyDataRelease) != 0 ? '-' : '+';
    keys += KeyName(event.vk);
  }
  return keys;
}

void HookLibraryTest::ExpectNoKeyDown() {
  using platform::sim::KeyView;
  EXPECT_EQ(desktop().KeysDown(KeyView::kPhysical), std::vector<int>{}) << "on the keyboard";
  EXPECT_EQ(desktop().KeysDown(KeyView::kFocused), std::vector<int>{}) << "in the target";
  for (int vk = 1; vk < 256; ++vk) {
    ASSERT_GE(platform::GetAsyncKeyState(vk), 0) << KeyName(vk);
  }
}

std::string BuildParamName(const ::testing::TestParamInfo<Build>& info) {
  return BuildName(info.param);
}

}  // namespace hook_library_test
