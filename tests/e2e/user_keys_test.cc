// The user's own keys while a text is typed on a real X server: none of them is lost, and
// none lands inside the text (they come before it or after it, in the order they were
// typed); a modifier the user holds when typing begins is let go for the text and nothing is
// left down afterwards. The user's hands are keys made with XTest (as another program makes
// them) or a keyboard of the X server's own (as a real keyboard's keys come).
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "dll32/hook_messages.h"
#include "platform/hooks.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/x11/x11_hands.h"

namespace e2e {
namespace {

using platform::x11::testing::AsTerminalReceivesIt;
using platform::x11::testing::Hands;

// Digits and punctuation in lines, so that the user's letters are told apart from the text.
std::string TextWithoutLetters(std::size_t length) {
  constexpr std::string_view kCharacters = "0123456789-=,./;'[]";
  std::string text;
  while (text.size() < length) {
    text += text.size() % 80 == 78 ? std::string("\r\n")
                                   : std::string(1, kCharacters[text.size() % kCharacters.size()]);
  }
  return text;
}

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::uint16_t kCtrlFlag = 0x4000;  // of a KeyCode
bool IsLetter(char c) { return kLetters.find(c) != std::string_view::npos; }

const char* NameOf(Hands::Keyboard keyboard) {
  return keyboard == Hands::Keyboard::kXTest ? "XTest" : "a keyboard of the server's";
}

class UserKeys : public X11Road {
 protected:
  // The text of that length typed with that delay between its keys (QM32DLL has none).
  void ExpectNeitherLostNorInterleaved(Hands::Keyboard keyboard, std::size_t length = 4000,
                                       std::uint32_t delay = 0);
  // Runs the case once with each keyboard the server has, the program listening in a
  // terminal.
  using KeyboardCase = std::function<void(Hands& hands, Terminal& terminal, MainProgram& program)>;
  void OnEachKeyboard(const KeyboardCase& run);
};

void UserKeys::OnEachKeyboard(const KeyboardCase& run) {
  for (const Hands::Keyboard keyboard : {Hands::Keyboard::kXTest, Hands::Keyboard::kServers}) {
    SCOPED_TRACE(NameOf(keyboard));
    const std::unique_ptr<Hands> hands = Hands::Open(keyboard);
    if (!hands) continue;
    Terminal terminal;
    MainProgram& program = ListeningIn(terminal.window());
    run(*hands, terminal, program);
  }
}

// The user's hand holds Ctrl down, and the program has seen it.
bool HoldCtrl(Hands& hands) {
  EXPECT_TRUE(hands.Key(XK_Control_L, true));
  const bool seen =
      PumpUntil([] { return (platform::GetAsyncKeyState(platform::VK_CONTROL) & 0x8000) != 0; });
  EXPECT_TRUE(seen) << "Ctrl held";
  return seen;
}

void UserKeys::ExpectNeitherLostNorInterleaved(Hands::Keyboard keyboard, std::size_t length,
                                               std::uint32_t delay) {
  constexpr std::string_view kUsersKeys = "qwertyuiop";
  const std::unique_ptr<Hands> hands = Hands::Open(keyboard);
  if (!hands) GTEST_SKIP() << "no " << NameOf(keyboard) << " on this X server";
  Terminal terminal;
  MainProgram& program = ListeningIn(terminal.window());
  const std::string text = TextWithoutLetters(length);
  program.TypeIt(text, terminal.window(), delay);
  // The hands begin once the program types, and type fast: the text's keys are on their way.
  ASSERT_TRUE(PumpUntil([&] {
    const int state = program.library().HookGetFSMState();
    return state == hook_library::FSM_TYPING || state == hook_library::FSM_ENDTYPING;
  }));
  bool typed = false;
  std::thread user([&] { typed = hands->Type(kUsersKeys, 5ms); });
  ExpectTypingEndedListening();
  user.join();
  EXPECT_TRUE(typed);
  const std::string expected = AsTerminalReceivesIt(text);
  const std::string received = terminal.WaitFor(expected + std::string(kUsersKeys));
  std::string letters;
  for (const char c : received) {
    if (IsLetter(c)) letters += c;
  }
  EXPECT_EQ(letters, kUsersKeys) << "every key of the user's, in order";
  // Before the text or after it, not inside.
  const std::size_t begin = received.find_first_not_of(kLetters);
  const std::size_t end = received.find_last_not_of(kLetters) + 1;
  const std::string middle = begin < end ? received.substr(begin, end - begin) : std::string();
  const std::size_t inside = middle.find_first_of(kLetters);
  EXPECT_EQ(inside, std::string::npos)
      << "a key of the user's at " << inside << " of the text's " << expected.size() << " bytes";
  EXPECT_TRUE(SameBytes(expected, middle)) << "the text as it was typed, besides the user's keys";
}

TEST_P(UserKeys, TypedWithXTestDuringTypingAreNeitherLostNorInterleaved) {
  ExpectNeitherLostNorInterleaved(Hands::Keyboard::kXTest);
}

TEST_P(UserKeys, TypedOnAKeyboardDuringTypingAreNeitherLostNorInterleaved) {
  ExpectNeitherLostNorInterleaved(Hands::Keyboard::kServers);
}

// A journal that waits between its keys plays otherwise than one that plays flat out; the
// user's keys wait for its end all the same.
TEST_P(UserKeys, TypedDuringATextWithADelayAreNeitherLostNorInterleaved) {
  for (const Hands::Keyboard keyboard : {Hands::Keyboard::kXTest, Hands::Keyboard::kServers}) {
    SCOPED_TRACE(NameOf(keyboard));
    ExpectNeitherLostNorInterleaved(keyboard, 300, 1);
  }
}

TEST_P(UserKeys, AModifierTheUserHoldsLeavesTheTextAloneAndNothingStuck) {
  OnEachKeyboard([](Hands& hands, Terminal& terminal, MainProgram& program) {
    if (!HoldCtrl(hands)) return;
    program.TypeIt(Expanded("Held{@CR}"), terminal.window());
    EXPECT_TRUE(program.WaitForTheEndOfTyping());
    EXPECT_EQ(terminal.WaitFor("Held\r"), "Held\r") << "typed without the user's Ctrl";
    EXPECT_TRUE(hands.Key(XK_Control_L, false));
    EXPECT_TRUE(PumpUntil([] { return static_cast<bool>(NoKeyIsDown()); }, 2s))
        << NoKeyIsDown().message();
  });
}

// As a person lets go of a shortcut's modifier: a moment after the text began, and then types
// on. The keys that follow come without it, and the program's view of the keyboard lets go
// of it with the hand.
TEST_P(UserKeys, AModifierLetGoAfterTheTextStartsIsUpForTheKeysThatFollow) {
  OnEachKeyboard([](Hands& hands, Terminal& terminal, MainProgram& program) {
    if (!HoldCtrl(hands)) return;
    program.TypeIt("Held", terminal.window());
    bool typed = false;
    std::thread user([&] {
      std::this_thread::sleep_for(100ms);
      typed = hands.Key(XK_Control_L, false);
      std::this_thread::sleep_for(300ms);
      typed = hands.Type("okthanks", 60ms) && typed;
    });
    EXPECT_TRUE(program.WaitForTheEndOfTyping());
    const std::string received = terminal.WaitFor("Heldokthanks");
    user.join();
    EXPECT_TRUE(typed);
    EXPECT_TRUE(SameBytes("Heldokthanks", received)) << "the user's keys without Ctrl";
    // Nor did the hooks see Ctrl with them (the program would take Ctrl+A for a shortcut).
    std::string with_ctrl;
    for (const std::uint16_t code : program.reported_downs()) {
      if ((code & kCtrlFlag) != 0) with_ctrl += static_cast<char>(code & 0xFF);
    }
    EXPECT_EQ(with_ctrl, "") << "the user's keys reported with Ctrl";
    EXPECT_TRUE(static_cast<bool>(NoKeyIsDown())) << NoKeyIsDown().message();
  });
}

// The user lets go of the trigger and types Shift+T at once, before the program has taken the
// trigger's release (its loop is busy): the key is kept with its Shift and follows the text.
TEST_P(UserKeys, AKeyTypedWithShiftAtOnceAfterTheTriggerFollowsTheTextWithShift) {
  OnEachKeyboard([](Hands& hands, Terminal& terminal, MainProgram& program) {
    program.SetHotKey(platform::VK_F10);
    const int releases = program.trigger_releases();
    EXPECT_TRUE(hands.Key(XK_F10, true));
    ASSERT_TRUE(PumpUntil(
        [&] { return program.library().HookGetFSMState() == hook_library::FSM_HOTKEYDOWN; }));
    EXPECT_TRUE(hands.Key(XK_F10, false));
    // Nothing of the program's runs now: the keys meet the hook between the trigger's
    // release and the program's answer to it.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (program.library().HookGetFSMState() != hook_library::FSM_HOTKEYUP &&
           std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(program.library().HookGetFSMState(), hook_library::FSM_HOTKEYUP);
    EXPECT_TRUE(hands.Key(XK_Shift_L, true));
    EXPECT_TRUE(hands.Key(XK_t, true));
    EXPECT_TRUE(hands.Key(XK_t, false));
    EXPECT_TRUE(hands.Key(XK_Shift_L, false));
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(PumpUntil([&] { return program.trigger_releases() > releases; }));
    program.TypeIt("Bye", terminal.window());
    EXPECT_TRUE(program.WaitForTheEndOfTyping());
    EXPECT_TRUE(SameBytes("ByeT", terminal.WaitFor("ByeT")));
    EXPECT_TRUE(PumpUntil([] { return static_cast<bool>(NoKeyIsDown()); }, 2s))
        << NoKeyIsDown().message();
  });
}

INSTANTIATE_TEST_SUITE_P(Roads, UserKeys, ::testing::ValuesIn(AllRoads()), RoadName);

}  // namespace
}  // namespace e2e
