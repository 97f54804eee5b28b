// The system-wide hook chains: order, CallNextHookEx, removal, and the journal's news to the
// desktop.
#include <gtest/gtest.h>

#include <string>

#include "platform/hooks.h"
#include "platform/sim/sim_desktop.h"

namespace platform {
namespace {

// Hook procedures are plain functions: they note their calls in a shared trace.
std::string trace;
// A plain function carries no state, so each procedure finds its own handle here; CallNextHookEx
// needs it to know where in the chain to go on.
HHOOK first_hook = 0;
HHOOK second_hook = 0;
// Zero lets Second pass the call on; any other value is its answer and ends the chain.
LRESULT second_answer = 0;

LRESULT First(int code, WPARAM wparam, LPARAM lparam) {
  trace += "first ";
  return CallNextHookEx(first_hook, code, wparam, lparam);
}

LRESULT Second(int code, WPARAM wparam, LPARAM lparam) {
  trace += "second ";
  if (second_answer != 0) return second_answer;
  return CallNextHookEx(second_hook, code, wparam, lparam);
}

class HookChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The desktop is in place before any hook is set, because setting a journal hook is reported
    // to it.
    desktop_ = &sim::InstallSimDesktop();
    trace.clear();
    second_answer = 0;
  }
  // The chains outlive a single test, so a hook left behind would run in the next one. Removing a
  // hook that is already gone is merely refused.
  void TearDown() override {
    UnhookWindowsHookEx(first_hook);
    UnhookWindowsHookEx(second_hook);
    first_hook = second_hook = 0;
  }
  sim::SimDesktop* desktop_ = nullptr;
};

TEST_F(HookChainTest, TheNewestHookRunsFirstAndPassesToTheOlder) {
  first_hook = SetWindowsHookEx(WH_KEYBOARD, &First);
  second_hook = SetWindowsHookEx(WH_KEYBOARD, &Second);
  ASSERT_NE(first_hook, 0u);
  ASSERT_NE(second_hook, first_hook);
  // With no hook left to call, CallNextHookEx gives 0, and that travels back through both
  // procedures as the result.
  EXPECT_EQ(RunKeyboardHooks(HC_ACTION, 'A', 0), 0);
  EXPECT_EQ(trace, "second first ");
  // A hook that answers without passing on ends the chain there.
  trace.clear();
  // Second now answers by itself: First is not called, and the 1 becomes the result of the run.
  second_answer = 1;
  EXPECT_EQ(RunKeyboardHooks(HC_ACTION, 'A', 0), 1);
  EXPECT_EQ(trace, "second ");
}

// Both hooks are in place at the same time, but each run reaches only the hooks of its own type. A
// type without hooks reports none.
TEST_F(HookChainTest, ChainsAreKeptApartByType) {
  first_hook = SetWindowsHookEx(WH_KEYBOARD, &First);
  second_hook = SetWindowsHookEx(WH_CBT, &Second);
  RunKeyboardHooks(HC_ACTION, 'A', 0);
  EXPECT_EQ(trace, "first ");
  trace.clear();
  RunCbtHooks(HCBT_SETFOCUS, 0, 0);
  EXPECT_EQ(trace, "second ");
  EXPECT_TRUE(HasHooks(WH_KEYBOARD));
  EXPECT_TRUE(HasHooks(WH_CBT));
  EXPECT_FALSE(HasHooks(WH_GETMESSAGE));
}

TEST_F(HookChainTest, RemovedHooksAreGoneAndUnknownOnesRefused) {
  first_hook = SetWindowsHookEx(WH_KEYBOARD, &First);
  second_hook = SetWindowsHookEx(WH_KEYBOARD, &Second);
  EXPECT_TRUE(UnhookWindowsHookEx(second_hook));
  // A handle is good for one removal; the second try is refused.
  EXPECT_FALSE(UnhookWindowsHookEx(second_hook));
  RunKeyboardHooks(HC_ACTION, 'A', 0);
  EXPECT_EQ(trace, "first ");
  // A hook that has removed itself has no next hook to call.
  EXPECT_EQ(CallNextHookEx(second_hook, HC_ACTION, 'A', 0), 0);
  // An unknown hook type and a missing procedure both give the handle 0, which stands for no hook.
  EXPECT_EQ(SetWindowsHookEx(99, &First), 0u);
  EXPECT_EQ(SetWindowsHookEx(WH_KEYBOARD, nullptr), 0u);
  EXPECT_EQ(RunJournalGetNext(*std::make_unique<EVENTMSG>()), 0) << "no journal hook";
}

// Playing lasts as long as any journal hook is left, so removing the first of two must not end it.
TEST_F(HookChainTest, TheDesktopHearsWhenAJournalStartsAndEnds) {
  EXPECT_FALSE(desktop_->IsJournalPlaying());
  first_hook = SetWindowsHookEx(WH_JOURNALPLAYBACK, &First);
  EXPECT_TRUE(desktop_->IsJournalPlaying());
  second_hook = SetWindowsHookEx(WH_JOURNALPLAYBACK, &Second);
  UnhookWindowsHookEx(first_hook);
  EXPECT_TRUE(desktop_->IsJournalPlaying()) << "one is left";
  UnhookWindowsHookEx(second_hook);
  EXPECT_FALSE(desktop_->IsJournalPlaying());
}

TEST_F(HookChainTest, AGetMessageHookSeesTheMessageTaken) {
  // Static, because a lambda can only be a plain hook procedure when it captures nothing; static
  // locals can be used without a capture.
  static MSG seen;
  static HHOOK hook = 0;
  hook = SetWindowsHookEx(WH_GETMESSAGE, [](int code, WPARAM wparam, LPARAM lparam) {
    // lparam carries the address of the message. It is copied here, since that message is a
    // temporary that ends with the call below.
    seen = *reinterpret_cast<const MSG*>(lparam);
    return CallNextHookEx(hook, code, wparam, lparam);
  });
  RunGetMessageHooks(MSG{0x1234, WM_LBUTTONDOWN, 7, 8});
  EXPECT_EQ(seen.hwnd, 0x1234u);
  EXPECT_EQ(seen.message, WM_LBUTTONDOWN);
  EXPECT_EQ(seen.wParam, 7u);
  EXPECT_EQ(seen.lParam, 8);
  // TearDown removes only first_hook and second_hook, so this one has to be removed here.
  UnhookWindowsHookEx(hook);
}

TEST_F(HookChainTest, TheInputFunctionsAskTheDesktopInUse) {
  const HWND window = desktop_->CreateWindow({.thread = 42});
  // SetFocus answers with the window that had the focus before, and there was none.
  EXPECT_EQ(SetFocus(window), kNoWindow);
  EXPECT_EQ(GetFocus(), window);
  EXPECT_EQ(GetForegroundWindow(), window);
  EXPECT_EQ(GetWindowThreadProcessId(window), 42u);
  desktop_->AdvanceTime(5);
  EXPECT_EQ(GetTickCount(), desktop_->GetTickCount());
  keybd_event('A', 0, 0, 0);
  // The high bit of the 16-bit state is set while a key is down, which makes the value negative.
  EXPECT_LT(GetAsyncKeyState('A'), 0);
  keybd_event('A', 0, KEYEVENTF_KEYUP, 0);
  // Without Shift the key 'A' types a lower-case letter.
  EXPECT_EQ(desktop_->window(window).text(), "a");
}

}  // namespace
}  // namespace platform
