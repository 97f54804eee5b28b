// The key state machine: what each state does with a key, the reports and their parameters,
// the trigger and its jammed keys, the wait after the trigger, the counters and the mouse.
#include <atomic>
#include <thread>

#include "tests/dll32/hook_test_fixture.h"

namespace hook_library_test {
namespace {

using namespace hook_library;  // the states and messages
using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::WPARAM;

class KeyStateMachineTest : public HookLibraryTest {
 protected:
  void SetUp() override {
    HookLibraryTest::SetUp();
    StartLikeTheProgram();
  }
  // The main window answers every message with the same value.
  void AnswerEverything(LRESULT value) {
    main_stub_.answer = [value](UINT, WPARAM, LPARAM) { return value; };
  }
  // The trigger goes down (and stays down): the main window takes F10.
  void HoldTrigger(std::uint8_t vk = platform::VK_F10) {
    library().SetFSMState(FSM_LISTEN);
    main_stub_.answer = [vk](UINT message, WPARAM wparam, LPARAM) -> LRESULT {
      return message == UM_HOOKKEY && (wparam & 0xFF) == vk ? 1 : 0;
    };
    desktop().UserKeyDown(vk);
    ASSERT_EQ(library().GetFSMState(), FSM_HOTKEYDOWN);
    main_stub_.answer = nullptr;
    main_stub_.received.clear();
  }
  std::uint32_t KeyCountAll() {
    std::uint32_t all = 0, typing = 0;
    library().GetKeyCount(all, typing);
    return all;
  }
  std::uint32_t KeyCountTyping() {
    std::uint32_t all = 0, typing = 0;
    library().GetKeyCount(all, typing);
    return typing;
  }
  const std::string& TargetText() { return desktop().window(target_).text(); }
};

// What each state does with one key-down of A, the main window answering `answer` to every
// message.
struct StateCase {
  const char* name;
  std::uint8_t state;
  LRESULT answer;
  bool reaches_target;
  UINT report;  // 0: none
  int state_after;
};

constexpr StateCase kStateCases[] = {
    {"unset", 0, 1, true, 0, 0},
    {"listen_not_taken", FSM_LISTEN, 0, true, UM_HOOKKEY, FSM_LISTEN},
    {"listen_taken", FSM_LISTEN, 1, false, UM_HOOKKEY, FSM_HOTKEYDOWN},
    {"listen_answer_two", FSM_LISTEN, 2, true, UM_HOOKKEY, FSM_LISTEN},
    {"listen_answer_minus_one", FSM_LISTEN, -1, true, UM_HOOKKEY, FSM_LISTEN},
    {"quiet", FSM_QUIET, 1, true, 0, FSM_QUIET},
    {"typing", FSM_TYPING, 1, true, 0, FSM_TYPING},
    {"hotkey_down", FSM_HOTKEYDOWN, 0, false, UM_JAMMEDKEYDOWN, FSM_HOTKEYDOWN},
    {"hotkey_up", FSM_HOTKEYUP, 1, false, 0, FSM_HOTKEYUP},
    {"unused_two", 2, 1, true, 0, 2},
    {"unused_seven", 7, 1, true, 0, 7},
    {"other_nine", 9, 1, true, 0, 9},
    {"negative", 0xFF, 1, true, 0, -1},
};

TEST_P(KeyStateMachineTest, EveryStateDecidesTheFateOfAKey) {
  for (const StateCase& c : kStateCases) {
    SCOPED_TRACE(c.name);
    desktop().window(target_).Clear();
    main_stub_.received.clear();
    library().ResetKeyCount();
    library().SetFSMState(c.state);
    AnswerEverything(c.answer);
    desktop().UserKeyDown('A');
    EXPECT_EQ(TargetText(), c.reaches_target ? "a" : "");
    if (c.report == 0) {
      EXPECT_TRUE(main_stub_.received.empty());
    } else {
      ASSERT_EQ(main_stub_.received.size(), 1u);
      EXPECT_EQ(main_stub_.received[0].message, c.report);
      EXPECT_EQ(main_stub_.received[0].wparam, 0x41u);
    }
    EXPECT_EQ(library().GetFSMState(), c.state_after);
    EXPECT_EQ(KeyCountAll(), 1u) << "counted in every state";
    main_stub_.answer = nullptr;
    library().SetFSMState(FSM_QUIET);
    desktop().UserKeyUp('A');
  }
}

// The key code of a report: the virtual key with Shift and Ctrl as the key state shows them
// and Alt as the key data says.
struct CodeCase {
  const char* name;
  std::vector<std::uint8_t> held;
  std::uint8_t key;
  WPARAM code;
};

TEST_P(KeyStateMachineTest, ReportsCarryTheKeyCodeAndItsDirection) {
  const CodeCase cases[] = {
      {"plain", {}, 'A', 0x41},
      {"shift_f10", {platform::VK_SHIFT}, platform::VK_F10, 0x2079},
      {"ctrl", {platform::VK_CONTROL}, 'A', 0x4041},
      {"alt", {platform::VK_MENU}, 'A', 0x8041},
      {"all", {platform::VK_CONTROL, platform::VK_MENU, platform::VK_SHIFT}, 'Z', 0xE05A},
  };
  library().SetFSMState(FSM_LISTEN);
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::uint8_t vk : c.held) desktop().UserKeyDown(vk);
    main_stub_.received.clear();
    desktop().UserPress(c.key);
    for (const std::uint8_t vk : c.held) desktop().UserKeyUp(vk);
    // Two reports, the down and the up; the modifiers are never reported.
    ASSERT_EQ(main_stub_.received.size(), 2u);
    EXPECT_EQ(main_stub_.received[0].message, UM_HOOKKEY);
    EXPECT_EQ(main_stub_.received[0].wparam, c.code);
    EXPECT_EQ(main_stub_.received[0].lparam, LPARAM{1} << 16);
    EXPECT_EQ(main_stub_.received[1].wparam, c.code);
    EXPECT_EQ(main_stub_.received[1].lparam, 0);
  }
}

TEST_P(KeyStateMachineTest, ModifiersAreNeitherReportedNorCounted) {
  library().SetFSMState(FSM_LISTEN);
  AnswerEverything(1);
  const std::uint8_t modifiers[] = {platform::VK_SHIFT, platform::VK_CONTROL, platform::VK_MENU};
  for (const std::uint8_t vk : modifiers) desktop().UserPress(vk);
  EXPECT_TRUE(main_stub_.received.empty());
  EXPECT_EQ(KeyCountAll(), 0u);
  EXPECT_EQ(library().GetFSMState(), FSM_LISTEN);
}

TEST_P(KeyStateMachineTest, TakingAKeyUpSwallowsItAndKeepsListening) {
  library().SetFSMState(FSM_LISTEN);
  desktop().UserKeyDown('A');
  AnswerEverything(1);
  desktop().UserKeyUp('A');
  EXPECT_EQ(library().GetFSMState(), FSM_LISTEN);
  const auto& messages = desktop().window(target_).key_messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, platform::WM_KEYDOWN) << "the up never reached the target";
}

TEST_P(KeyStateMachineTest, AReportNotesTheFocusedWindowWholeAndItsCaret) {
  library().SetFSMState(FSM_LISTEN);
  desktop().UserPress('A');
  EXPECT_EQ(library().GetCallingHwnd(), target_);
  EXPECT_GT(target_, platform::HWND{0xFFFFFFFF}) << "a handle wider than 32 bits";
  EXPECT_EQ(library().GetCaretScreenPos(), (5u + 100u) | ((7u + 200u) << 16));
}

TEST_P(KeyStateMachineTest, TheTriggersRepeatsAreSwallowedUnreported) {
  HoldTrigger();
  desktop().UserKeyDown(platform::VK_F10);
  desktop().UserKeyDown(platform::VK_F10);
  EXPECT_TRUE(main_stub_.received.empty());
  EXPECT_TRUE(desktop().window(target_).key_messages().empty());
  EXPECT_EQ(library().GetFSMState(), FSM_HOTKEYDOWN);
}

TEST_P(KeyStateMachineTest, ModifiersPauseAndLockKeysPassWhileTheTriggerIsHeld) {
  HoldTrigger();
  const std::uint8_t passing[] = {platform::VK_SHIFT, platform::VK_CONTROL, platform::VK_MENU,
                                  platform::VK_PAUSE, platform::VK_CAPITAL, platform::VK_NUMLOCK,
                                  platform::VK_SCROLL};
  for (const std::uint8_t vk : passing) {
    SCOPED_TRACE(KeyName(vk));
    desktop().window(target_).Clear();
    desktop().UserPress(vk);
    EXPECT_EQ(desktop().window(target_).key_messages().size(), 2u);
  }
  EXPECT_TRUE(main_stub_.received.empty());
  EXPECT_EQ(library().GetJammedKey(), 0);
}

TEST_P(KeyStateMachineTest, TheFirstRefusedKeyIsJammedAndASecondBeeps) {
  HoldTrigger();
  desktop().AdvanceTime(5);
  desktop().UserKeyDown('A');
  ASSERT_EQ(main_stub_.Of(UM_JAMMEDKEYDOWN).size(), 1u);
  EXPECT_EQ(main_stub_.Of(UM_JAMMEDKEYDOWN)[0].wparam, 0x41u);
  EXPECT_EQ(library().GetJammedKey(), 0x41);
  EXPECT_TRUE(desktop().beeps().empty());
  desktop().UserKeyDown('A');  // its repeat: swallowed, unreported
  EXPECT_EQ(main_stub_.Of(UM_JAMMEDKEYDOWN).size(), 1u);
  desktop().UserKeyDown(platform::VK_SHIFT);
  desktop().UserKeyDown('B');
  EXPECT_EQ(main_stub_.Of(UM_JAMMEDKEYDOWN).back().wparam, 0x2042u);
  EXPECT_EQ(library().GetJammedKey(), 0x41) << "the first stays";
  EXPECT_EQ(desktop().beeps(), std::vector<UINT>{platform::MB_ICONEXCLAMATION});
  desktop().UserKeyUp('B');
  desktop().UserKeyUp(platform::VK_SHIFT);
  EXPECT_EQ(library().GetJammedKey(), 0x41);
  EXPECT_EQ(desktop().beeps().size(), 1u) << "another key's release does not beep";
  // The jammed key released before the trigger is given up, with a beep.
  desktop().UserKeyUp('A');
  EXPECT_EQ(main_stub_.Of(UM_JAMMEDKEYUP).back().wparam, 0x41u);
  EXPECT_EQ(library().GetJammedKey(), 0);
  EXPECT_EQ(desktop().beeps().size(), 2u);
  EXPECT_TRUE(desktop().window(target_).key_messages().size() == 2u)
      << "only Shift reached the target";
}

TEST_P(KeyStateMachineTest, AKeyTheMainProgramTakesIsNotJammed) {
  HoldTrigger();
  AnswerEverything(1);
  desktop().UserPress('A');
  EXPECT_EQ(library().GetJammedKey(), 0);
  EXPECT_TRUE(desktop().beeps().empty());
  EXPECT_TRUE(desktop().window(target_).key_messages().empty());
}

TEST_P(KeyStateMachineTest, ReleasingTheTriggerPostsItsCodeAndTheWholeCallingWindow) {
  desktop().UserKeyDown(platform::VK_SHIFT);
  HoldTrigger();
  desktop().UserKeyUp(platform::VK_F10);
  EXPECT_EQ(library().GetFSMState(), FSM_HOTKEYUP);
  EXPECT_TRUE(main_stub_.Of(UM_HOOKKEY).empty()) << "posted, not sent";
  platform::DispatchPostedMessages();
  const std::vector<Received> released = main_stub_.Of(UM_HOOKKEY);
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0].wparam, 0x2079u) << "the trigger's own shift state";
  EXPECT_EQ(HookKeyKind(released[0].lparam), kHookKeyTriggerReleased);
  EXPECT_EQ(released[0].lparam & 0xFFFF, static_cast<LPARAM>(target_ & 0xFFFF));
  EXPECT_EQ(TriggerReleaseWindow(released[0].lparam), target_);
  EXPECT_EQ(library().GetCallingHwnd(), target_);
  desktop().UserKeyUp(platform::VK_SHIFT);
}

TEST_P(KeyStateMachineTest, AfterTheTriggerEveryKeyIsSwallowedAndTheFirstIsKept) {
  HoldTrigger();
  desktop().UserKeyDown(platform::VK_CONTROL);
  desktop().UserKeyUp(platform::VK_F10);
  desktop().UserKeyUp(platform::VK_CONTROL);  // a modifier's release: swallowed too
  desktop().window(target_).Clear();
  main_stub_.received.clear();
  desktop().UserKeyDown('X');
  EXPECT_TRUE(desktop().beeps().empty());
  desktop().UserKeyDown('X');  // its auto-repeat beeps
  desktop().UserKeyUp('X');
  desktop().UserPress('Y');
  // A modifier is no key of its own: it goes with the key it is held for, and is neither
  // kept nor refused.
  desktop().UserPress(platform::VK_SHIFT);
  EXPECT_EQ(desktop().beeps().size(), 2u);
  EXPECT_TRUE(desktop().window(target_).key_messages().empty());
  EXPECT_TRUE(main_stub_.received.empty());
  EXPECT_EQ(library().GetFSMState(), FSM_HOTKEYUP);
}

TEST_P(KeyStateMachineTest, CountersCountNonModifierEventsAndTypingApart) {
  struct Case {
    std::uint8_t state;
    std::uint32_t all;
    std::uint32_t typing;
  };
  for (const Case c : {Case{FSM_QUIET, 3, 0}, Case{FSM_TYPING, 3, 3}, Case{0, 3, 0}}) {
    library().ResetKeyCount();
    library().SetFSMState(c.state);
    desktop().UserKeyDown(platform::VK_SHIFT);
    desktop().UserKeyDown('A');
    desktop().UserKeyDown('A');  // a repeat counts
    desktop().UserKeyUp('A');
    desktop().UserKeyUp(platform::VK_SHIFT);
    EXPECT_EQ(KeyCountAll(), c.all) << int(c.state);
    EXPECT_EQ(KeyCountTyping(), c.typing) << int(c.state);
  }
}

TEST_P(KeyStateMachineTest, MouseButtonsAreReportedWhileListening) {
  const platform::HWND other = desktop().CreateWindow();
  struct Case {
    std::uint8_t state;
    UINT message;
    bool reported;
  };
  const Case cases[] = {
      {FSM_LISTEN, 0x201, true},  {FSM_LISTEN, 0x205, true},    {FSM_LISTEN, 0x209, true},
      {FSM_LISTEN, 0x200, false}, {FSM_LISTEN, 0x20A, false},   {FSM_QUIET, 0x201, false},
      {FSM_TYPING, 0x201, false}, {FSM_HOTKEYUP, 0x201, false},
  };
  for (const Case& c : cases) {
    main_stub_.received.clear();
    library().SetFSMState(c.state);
    desktop().TakeMessage(other, c.message);
    ASSERT_EQ(main_stub_.Of(UM_MOUSECLICKED).size(), c.reported ? 1u : 0u) << c.message;
    if (c.reported) EXPECT_EQ(main_stub_.received[0].wparam, c.message);
  }
  // A click moves the focus; the report names the window that has it.
  library().SetFSMState(FSM_LISTEN);
  main_stub_.received.clear();
  desktop().Click(other);
  ASSERT_EQ(main_stub_.Of(UM_MOUSECLICKED).size(), 2u);
  EXPECT_EQ(main_stub_.received[0].wparam, platform::WM_LBUTTONDOWN);
  EXPECT_EQ(main_stub_.received[1].wparam, platform::WM_LBUTTONUP);
  EXPECT_EQ(library().GetCallingHwnd(), other);
}

// The desktop's key watcher runs the hook on a thread of its own: the report reaches the
// main window on the main thread, and the key waits for its answer.
TEST_P(KeyStateMachineTest, AKeyFromAnotherThreadWaitsForTheMainThreadsAnswer) {
  library().SetFSMState(FSM_LISTEN);
  AnswerEverything(1);
  std::atomic<bool> done{false};
  platform::LRESULT swallowed = 0;
  std::thread watcher([&] {
    swallowed = platform::RunKeyboardHooks(platform::HC_ACTION, 'Q', 0x00100001);
    done = true;
  });
  while (!done) platform::DispatchPostedMessages();
  watcher.join();
  EXPECT_EQ(swallowed, 1);
  EXPECT_EQ(library().GetFSMState(), FSM_HOTKEYDOWN);
}

// A main program that does not answer in time does not hold the keyboard: the key passes.
TEST_P(KeyStateMachineTest, AKeyTheMainThreadDoesNotAnswerInTimePasses) {
  library().SetFSMState(FSM_LISTEN);
  AnswerEverything(1);
  platform::LRESULT swallowed = 1;
  std::thread watcher(
      [&] { swallowed = platform::RunKeyboardHooks(platform::HC_ACTION, 'Q', 0x00100001); });
  watcher.join();  // the main thread is busy: it never dispatches
  EXPECT_EQ(swallowed, 0);
  EXPECT_EQ(platform::DispatchPostedMessages(), 0) << "the late report was dropped";
  EXPECT_TRUE(main_stub_.received.empty());
  EXPECT_EQ(library().GetFSMState(), FSM_LISTEN);
}

QM_FOR_BOTH_BUILDS(KeyStateMachineTest);

}  // namespace
}  // namespace hook_library_test
