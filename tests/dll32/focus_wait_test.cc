// Typing that waits for the target to get the focus: QM32DLL posts UM_STARTPLAYBACK exactly
// once per text, QM16DLL starts from its focus hook; a text never starts twice.
#include <latch>
#include <thread>

#include "tests/dll32/hook_test_fixture.h"

namespace hook_library_test {
namespace {

using namespace hook_library;  // the states and messages
using platform::HWND;
using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::WPARAM;

constexpr UINT kPaint = 0x000F;

class FocusWaitTest : public HookLibraryTest {
 protected:
  void SetUp() override {
    HookLibraryTest::SetUp();
    StartLikeTheProgram();
    // The trigger in the target; then the keyword box has the focus.
    library().SetFSMState(FSM_LISTEN);
    PressTrigger();
    platform::DispatchPostedMessages();
    library().SetFSMState(FSM_QUIET);
    desktop().SetFocus(main());
    main_stub_.received.clear();
  }
  void StartPlaybackOnRequest() {
    main_stub_.answer = [this](UINT message, WPARAM, LPARAM) -> LRESULT {
      if (message == UM_STARTPLAYBACK) library().InstallPlayBackFunc(true);
      return 0;
    };
  }
  std::size_t StartRequests() const { return main_stub_.Of(UM_STARTPLAYBACK).size(); }
  const std::string& TargetText() { return desktop().window(target_).text(); }
};

TEST_P(FocusWaitTest, Qm32dllAsksOnceToStartWhenTheTargetHasTheFocus) {
  if (is16()) GTEST_SKIP() << "QM16DLL starts from its focus hook";
  StartPlaybackOnRequest();
  EXPECT_EQ(library().DisplayText("abc", 1, FSM_LISTEN, 0), 0);
  EXPECT_EQ(platform::GetFocus(), target_) << "the library gives the target the focus";
  EXPECT_EQ(TargetText(), "");
  // The typing timer's check and the message hook both see the focus arrive.
  library().WaitingForInsertDone();
  desktop().TakeMessage(target_, kPaint);
  library().WaitingForInsertDone();
  EXPECT_EQ(TargetText(), "") << "the start is posted";
  EXPECT_TRUE(desktop().RunUntilIdle());
  desktop().TakeMessage(target_, kPaint);
  library().WaitingForInsertDone();
  EXPECT_TRUE(desktop().RunUntilIdle());
  EXPECT_EQ(StartRequests(), 1u);
  EXPECT_EQ(TargetText(), "abc");
}

// QM32DLL types into the window the trigger was released in, unless that was one of the
// main program's own windows (the hot key pressed in its dialog): then the target stays.
TEST_P(FocusWaitTest, Qm32dllTargetsTheWindowTheTriggerWasReleasedIn) {
  if (is16()) GTEST_SKIP() << "QM16DLL is told its target";
  library().SetFSMState(FSM_LISTEN);
  PressTrigger();  // in the main window
  const HWND other = desktop().CreateWindow();
  desktop().SetFocus(other);
  library().DisplayText("x", 1, FSM_LISTEN, 0);
  EXPECT_EQ(platform::GetFocus(), target_);
  // A trigger in another program's window makes that the target.
  library().SetFSMState(FSM_LISTEN);
  desktop().SetFocus(other);
  PressTrigger();
  desktop().SetFocus(main());
  library().DisplayText("y", 1, FSM_LISTEN, 0);
  EXPECT_EQ(platform::GetFocus(), other);
}

// A text whose target never got the focus (its window went) is given up at the next trigger:
// it must not start later in the window of that trigger.
TEST_P(FocusWaitTest, Qm32dllANewTriggerEndsTheWaitOfATextThatNeverStarted) {
  if (is16()) GTEST_SKIP() << "QM16DLL waits for its own target";
  StartPlaybackOnRequest();
  library().DisplayText("old", 1, FSM_LISTEN, 0);
  desktop().SetFocus(main());  // the target did not take the focus
  const HWND other = desktop().CreateWindow();
  library().SetFSMState(FSM_LISTEN);
  desktop().SetFocus(other);
  PressTrigger();
  desktop().TakeMessage(other, kPaint);
  library().WaitingForInsertDone();
  EXPECT_TRUE(desktop().RunUntilIdle());
  EXPECT_EQ(StartRequests(), 0u);
  EXPECT_EQ(desktop().window(other).text(), "");
}

// A text for a window that has gone does not wait for it: a later window given the same
// handle must not get it.
TEST_P(FocusWaitTest, Qm32dllDoesNotWaitForAWindowThatHasGone) {
  if (is16()) GTEST_SKIP() << "QM16DLL waits through its focus hook";
  StartPlaybackOnRequest();
  desktop().DestroyWindow(target_);
  EXPECT_EQ(library().DisplayText("old", 1, FSM_LISTEN, 0), 0);
  const HWND successor = desktop().CreateWindow({.reused_handle = target_});
  ASSERT_EQ(successor, target_);
  desktop().SetFocus(successor);
  desktop().TakeMessage(successor, kPaint);
  library().WaitingForInsertDone();
  EXPECT_TRUE(desktop().RunUntilIdle());
  EXPECT_EQ(StartRequests(), 0u);
  EXPECT_EQ(desktop().window(successor).text(), "");
}

// The message hook runs on any program's thread while the typing timer asks on the main
// program's: however they meet, one of them starts the text.
TEST_P(FocusWaitTest, TwoThreadsSeeingTheFocusArriveStartTheTextOnce) {
  if (is16()) GTEST_SKIP() << "QM16DLL starts from its focus hook";
  library().InstallKeyboardFilter(true);
  for (int round = 0; round < 200; ++round) {
    desktop().SetFocus(main());
    library().DisplayText("x", 1, FSM_LISTEN, 0);
    std::latch start(2);
    std::thread message_hook([&] {
      start.arrive_and_wait();
      platform::RunGetMessageHooks(platform::MSG{target_, kPaint, 0, 0});
    });
    std::thread typing_timer([&] {
      start.arrive_and_wait();
      library().WaitingForInsertDone();
    });
    message_hook.join();
    typing_timer.join();
    platform::DispatchPostedMessages();
    ASSERT_EQ(StartRequests(), static_cast<std::size_t>(round + 1)) << "round " << round;
  }
}

// A text that started by another way ends its focus wait: no late start types it again.
TEST_P(FocusWaitTest, ATextThatHasStartedIsNotStartedAgain) {
  StartPlaybackOnRequest();
  library().DisplayText("abc", target_, FSM_LISTEN, 0);
  if (is16()) EXPECT_TRUE(platform::HasHooks(platform::WH_CBT));
  desktop().SetFocus(target_);
  library().InstallPlayBackFunc(true);  // -2 in QM16DLL, which has started already
  EXPECT_TRUE(desktop().RunUntilIdle());
  library().WaitingForInsertDone();
  desktop().SetFocus(main());
  desktop().SetFocus(target_);
  desktop().TakeMessage(target_, kPaint);
  library().WaitingForInsertDone();
  EXPECT_TRUE(desktop().RunUntilIdle());
  EXPECT_EQ(StartRequests(), 0u);
  EXPECT_EQ(TargetText(), "abc");
  EXPECT_FALSE(platform::HasHooks(platform::WH_CBT));
}

TEST_P(FocusWaitTest, Qm16dllStartsWhenTheTargetIsGivenTheFocus) {
  if (!is16()) GTEST_SKIP() << "QM32DLL asks the main program to start";
  const HWND elsewhere = desktop().CreateWindow();
  EXPECT_EQ(library().DisplayText("abc", target_, FSM_LISTEN, 0), 0);
  EXPECT_TRUE(platform::HasHooks(platform::WH_CBT));
  EXPECT_FALSE(desktop().IsJournalPlaying());
  desktop().SetFocus(elsewhere);
  EXPECT_FALSE(desktop().IsJournalPlaying());
  desktop().SetFocus(target_);
  EXPECT_TRUE(desktop().IsJournalPlaying());
  EXPECT_EQ(library().GetFSMState(), FSM_TYPING);
  EXPECT_FALSE(platform::HasHooks(platform::WH_CBT));
  EXPECT_TRUE(desktop().RunUntilIdle());
  library().WaitingForInsertDone();
  desktop().SetFocus(elsewhere);
  desktop().SetFocus(target_);
  EXPECT_TRUE(desktop().RunUntilIdle());
  EXPECT_EQ(TargetText(), "abc");
  EXPECT_EQ(library().GetFSMState(), FSM_LISTEN);
}

// Another program's focus hook refuses the change: the target does not get the focus, and
// typing waits on until it does.
TEST_P(FocusWaitTest, Qm16dllWaitsOnWhenTheFocusChangeIsRefused) {
  if (!is16()) GTEST_SKIP() << "QM32DLL asks the main program to start";
  static bool refuse = true;
  static platform::HHOOK other = 0;
  other = platform::SetWindowsHookEx(platform::WH_CBT, [](int code, WPARAM w, LPARAM l) {
    return refuse ? LRESULT{1} : platform::CallNextHookEx(other, code, w, l);
  });
  library().DisplayText("abc", target_, FSM_LISTEN, 0);
  desktop().SetFocus(target_);
  EXPECT_EQ(platform::GetFocus(), main());
  EXPECT_FALSE(desktop().IsJournalPlaying());
  refuse = false;
  desktop().SetFocus(target_);
  EXPECT_TRUE(desktop().IsJournalPlaying());
  EXPECT_TRUE(desktop().RunUntilIdle());
  EXPECT_EQ(TargetText(), "abc");
  platform::UnhookWindowsHookEx(other);
}

// Without a target, QM16DLL gives the focus back to the window the trigger was pressed in.
TEST_P(FocusWaitTest, Qm16dllTypesIntoTheCallingWindow) {
  if (!is16()) GTEST_SKIP() << "QM32DLL types into the focused window";
  library().DisplayText("abc", platform::kNoWindow, FSM_LISTEN, 0);
  EXPECT_EQ(platform::GetFocus(), target_);
  EXPECT_TRUE(desktop().RunUntilIdle());
  EXPECT_EQ(TargetText(), "abc");
}

QM_FOR_BOTH_BUILDS(FocusWaitTest);

}  // namespace
}  // namespace hook_library_test
