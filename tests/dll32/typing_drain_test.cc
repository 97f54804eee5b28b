// The end of typing: FSM_ENDTYPING gives way once the last typed event has come through, or
// after a time limit when it never comes; the key kept after the trigger is typed again; the
// user's keys typed meanwhile wait for the end.
#include "tests/dll32/hook_test_fixture.h"

namespace hook_library_test {
namespace {

using namespace hook_library;  // the states and messages
using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::WPARAM;

// A keyboard hook of another program, installed after the library's (so it runs first): it
// swallows the key-up of one key.
class SwallowingHook {
 public:
  explicit SwallowingHook(std::uint8_t vk) {
    swallowed_vk_ = vk;
    handle_ = platform::SetWindowsHookEx(platform::WH_KEYBOARD, &Procedure);
  }
  ~SwallowingHook() { platform::UnhookWindowsHookEx(handle_); }

 private:
  static LRESULT Procedure(int code, WPARAM vk, LPARAM key_data) {
    const bool up = (static_cast<std::uint32_t>(key_data) & platform::kKeyDataRelease) != 0;
    if (code >= 0 && up && vk == swallowed_vk_) return 1;
    return platform::CallNextHookEx(handle_, code, vk, key_data);
  }
  static inline platform::HHOOK handle_ = 0;
  static inline WPARAM swallowed_vk_ = 0;
};

class TypingDrainTest : public HookLibraryTest {
 protected:
  void SetUp() override {
    HookLibraryTest::SetUp();
    StartLikeTheProgram();
    // The main program types a key it is told to type again, and takes nothing else.
    main_stub_.answer = [](UINT message, WPARAM wparam, LPARAM) -> LRESULT {
      if (message == UM_RETYPEKEY && wparam != 0) {
        const auto vk = static_cast<std::uint8_t>(wparam);
        const auto scan = static_cast<std::uint8_t>(platform::MapVirtualKey(vk, 0));
        platform::keybd_event(vk, scan, 0, 0);
        platform::keybd_event(vk, scan, platform::KEYEVENTF_KEYUP, 0);
      }
      return 0;
    };
  }
  // Hands a text over and plays it, without the typing timer's check.
  void StartText(std::string_view text, std::uint8_t after = FSM_LISTEN) {
    library().DisplayText(text, platform::kNoWindow, after, 0);
    ASSERT_TRUE(desktop().RunUntilIdle());
  }
  const std::string& TargetText() { return desktop().window(target_).text(); }
};

TEST_P(TypingDrainTest, TypingEndsAtTheNextCheckOnceItsLastEventCameThrough) {
  StartText("ab");
  EXPECT_EQ(library().GetFSMState(), FSM_ENDTYPING);
  EXPECT_TRUE(main_stub_.Of(UM_RETYPEKEY).empty());
  library().WaitingForInsertDone();
  EXPECT_EQ(library().GetFSMState(), FSM_LISTEN);
  ASSERT_EQ(main_stub_.Of(UM_RETYPEKEY).size(), 1u);
  EXPECT_EQ(main_stub_.Of(UM_RETYPEKEY)[0].wparam, 0u) << "no key was kept";
  library().WaitingForInsertDone();
  EXPECT_EQ(main_stub_.Of(UM_RETYPEKEY).size(), 1u) << "one report per text";
}

TEST_P(TypingDrainTest, TypingEndsInTheStateTheMainProgramAskedFor) {
  StartText("ab", FSM_QUIET);
  library().WaitingForInsertDone();
  EXPECT_EQ(library().GetFSMState(), FSM_QUIET);
}

// The last typed key-up never comes through (another program's hook swallowed it): typing
// does not hang in FSM_ENDTYPING, it ends after the time limit.
TEST_P(TypingDrainTest, ALastEventThatNeverComesEndsTypingAfterTheTimeLimit) {
  {
    SwallowingHook other_program('B');
    StartText("ab");
  }
  library().WaitingForInsertDone();
  EXPECT_EQ(library().GetFSMState(), FSM_ENDTYPING);
  desktop().AdvanceTime(kDrainTimeLimitMs - 1);
  library().WaitingForInsertDone();
  EXPECT_EQ(library().GetFSMState(), FSM_ENDTYPING);
  desktop().AdvanceTime(1);
  library().WaitingForInsertDone();
  EXPECT_EQ(library().GetFSMState(), FSM_LISTEN);
  EXPECT_EQ(main_stub_.Of(UM_RETYPEKEY).size(), 1u);
}

TEST_P(TypingDrainTest, TypingWithoutTheKeyboardHookEndsAfterTheTimeLimit) {
  library().InstallKeyboardFilter(false);
  StartText("ab");
  library().WaitingForInsertDone();
  EXPECT_EQ(library().GetFSMState(), FSM_ENDTYPING);
  desktop().AdvanceTime(kDrainTimeLimitMs);
  library().WaitingForInsertDone();
  EXPECT_EQ(library().GetFSMState(), FSM_LISTEN);
}

// A key the user presses once the limit has passed ends typing first and is then the
// listening state's: it is reported like any other.
TEST_P(TypingDrainTest, AKeyAfterTheTimeLimitBelongsToTheStateAfterTyping) {
  {
    SwallowingHook other_program('B');
    StartText("ab");
  }
  desktop().AdvanceTime(kDrainTimeLimitMs);
  main_stub_.received.clear();
  desktop().UserPress('Q');
  ASSERT_EQ(main_stub_.received.size(), 3u);
  EXPECT_EQ(main_stub_.received[0].message, UM_RETYPEKEY);
  EXPECT_EQ(main_stub_.received[1].message, UM_HOOKKEY);
  EXPECT_EQ(main_stub_.received[1].wparam, 0x51u);
  EXPECT_EQ(library().GetFSMState(), FSM_LISTEN);
  EXPECT_TRUE(TargetText().ends_with("q"));
}

// The first key pressed after the trigger's release is typed again after the text, once; it
// never lands inside the text. The library types it at the text's end, so that the main
// program has nothing left to type again (a key typed by the main program at the drain could
// come after the user's next keys).
TEST_P(TypingDrainTest, TheKeyPressedAfterTheTriggerIsTypedAfterTheText) {
  library().SetFSMState(FSM_LISTEN);
  PressTrigger();
  ASSERT_EQ(library().GetFSMState(), FSM_HOTKEYUP);
  desktop().UserPress('Q');
  EXPECT_EQ(TypeText("ab"), FSM_LISTEN);
  ASSERT_EQ(main_stub_.Of(UM_RETYPEKEY).size(), 1u);
  EXPECT_EQ(main_stub_.Of(UM_RETYPEKEY)[0].wparam, 0u);
  EXPECT_EQ(TargetText(), "abq");
  ExpectNoKeyDown();
}

// Shift pressed at once after the trigger, for the key that follows: the modifier is no key
// of its own, and the key keeps it.
TEST_P(TypingDrainTest, AKeyPressedWithAModifierAfterTheTriggerIsTypedWithIt) {
  library().SetFSMState(FSM_LISTEN);
  PressTrigger();
  desktop().UserKeyDown(platform::VK_SHIFT);
  desktop().UserPress('T');
  desktop().UserKeyUp(platform::VK_SHIFT);
  desktop().ClearBeeps();
  desktop().UserPress('U');  // a second key: refused, as before
  EXPECT_EQ(desktop().beeps().size(), 1u);
  EXPECT_EQ(TypeText("ab"), FSM_LISTEN);
  EXPECT_EQ(TargetText(), "abT");
  ExpectNoKeyDown();
}

TEST_P(TypingDrainTest, AJammedAndAKeptKeyBothFollowTheText) {
  library().SetFSMState(FSM_LISTEN);
  main_stub_.answer = [previous = main_stub_.answer](UINT message, WPARAM wparam,
                                                     LPARAM lparam) -> LRESULT {
    if (message == UM_HOOKKEY && (wparam & 0xFF) == platform::VK_F10) return 1;
    return previous(message, wparam, lparam);
  };
  desktop().UserKeyDown(platform::VK_F10);
  desktop().UserKeyDown('J');  // refused: jammed
  desktop().UserKeyUp(platform::VK_F10);
  desktop().UserKeyUp('J');
  desktop().UserPress('K');  // kept
  EXPECT_EQ(library().GetJammedKey(), 0x4A);
  EXPECT_EQ(TypeText("text"), FSM_LISTEN);
  EXPECT_EQ(TargetText(), "textjk");
  ExpectNoKeyDown();
}

// Keys the user types while a text is typed are held back until it has been typed, and then
// arrive after it.
TEST_P(TypingDrainTest, TheUsersKeysDuringTypingWaitForTheEnd) {
  int injected = 0;
  desktop().SetInjectionObserver([&](const platform::sim::SimKeyEvent&) {
    if (++injected == 3) desktop().UserPress('Z');
  });
  EXPECT_EQ(TypeText("Hello"), FSM_LISTEN);
  desktop().SetInjectionObserver(nullptr);
  EXPECT_EQ(TargetText(), "Helloz");
  EXPECT_EQ(desktop().HeldUserKeys(), 0u);
  ExpectNoKeyDown();
}

QM_FOR_BOTH_BUILDS(TypingDrainTest);

}  // namespace
}  // namespace hook_library_test
