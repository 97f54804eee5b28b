// The typing engine: which key events a text becomes, and that the text arrives exactly, with
// no key left pressed.
#include <algorithm>

#include "platform/keyboard_layout.h"
#include "tests/dll32/hook_test_fixture.h"

namespace hook_library_test {
namespace {

using namespace hook_library;  // the states and messages
using platform::sim::KeyView;

class TypingEngineTest : public HookLibraryTest {
 protected:
  void SetUp() override {
    HookLibraryTest::SetUp();
    StartLikeTheProgram();
  }
  const std::string& TargetText() { return desktop().window(target_).text(); }
};

// A layout with AltGr characters: the euro sign on AltGr+E, the pound sign on AltGr+Shift+3.
class AltGrLayout : public platform::KeyboardLayout {
 public:
  std::int16_t VkKeyScan(std::uint8_t character) const override {
    if (character == 0x80) return 0x645;
    if (character == 0xA3) return 0x733;
    return platform::UsKeyboardLayout().VkKeyScan(character);
  }
  platform::UINT MapVirtualKey(platform::UINT code, platform::UINT map_type) const override {
    return platform::UsKeyboardLayout().MapVirtualKey(code, map_type);
  }
};

struct BatchCase {
  const char* name;
  std::string text;
  const char* keys;
  std::string arrives;
};

const std::vector<BatchCase>& BatchCases() {
  static const std::vector<BatchCase> cases = {
      {"letters_each_in_their_own_batch", "Hello", "+Shift +H -H -Shift +E -E +L -L +L -L +O -O",
       "Hello"},
      {"cr_lf_is_one_enter", "a\r\nb", "+A -A +Enter -Enter +B -B", "a\r\nb"},
      {"a_lone_cr_is_enter", "a\rb", "+A -A +Enter -Enter +B -B", "a\r\nb"},
      {"a_lone_lf_types_nothing", "a\nb", "+A -A +B -B", "ab"},
      {"only_line_feeds", "\n\n\n", "", ""},
      {"key_escape_ctrl_v", KeyEscape(0x4056), "+Ctrl +V -V -Ctrl", "clip"},
      {"key_escape_alt_f4", KeyEscape(0x8073), "+Alt +0x73 -0x73 -Alt", ""},
      {"key_escape_of_a_modifier_only", KeyEscape(0x2000), "+Shift -Shift", ""},
      {"key_escape_of_nothing", KeyEscape(0) + "a", "+A -A", "a"},
      {"a_character_no_key_gives", "\xA9",
       "+Alt +Num0 -Num0 +Num1 -Num1 +Num6 -Num6 +Num9 -Num9 -Alt", "\xA9"},
      {"a_control_character_goes_by_its_code", "\x03",
       "+Alt +Num0 -Num0 +Num0 -Num0 +Num0 -Num0 +Num3 -Num3 -Alt", ""},
      {"empty_text_is_the_paste_keystroke", "", "+Shift +Ins -Ins -Shift", "clip"},
      {"an_escape_cut_short_types_nothing", "ab\x01\x42", "+A -A +B -B", "ab"},
      {"a_lone_escape_byte_at_the_end", "ab\x01", "+A -A +B -B", "ab"},
  };
  return cases;
}

TEST_P(TypingEngineTest, EachTextBecomesItsKeyEvents) {
  desktop().clipboard().SetData(platform::CF_TEXT, std::string("clip\0", 5));
  for (const BatchCase& c : BatchCases()) {
    SCOPED_TRACE(c.name);
    desktop().ClearKeyLog();
    desktop().window(target_).Clear();
    EXPECT_EQ(TypeText(c.text), FSM_LISTEN);
    EXPECT_EQ(InjectedKeys(), c.keys);
    EXPECT_EQ(TargetText(), c.arrives);
    EXPECT_FALSE(desktop().IsJournalPlaying());
    ExpectNoKeyDown();
  }
  EXPECT_TRUE(desktop().beeps().empty());
}

TEST_P(TypingEngineTest, AltGrCharactersTypeCtrlAndAltTogether) {
  AltGrLayout layout;
  desktop().SetKeyboardLayout(&layout);
  TypeText("\x80");
  EXPECT_EQ(InjectedKeys(), "+Ctrl +Alt +E -E -Alt -Ctrl");
  desktop().ClearKeyLog();
  TypeText("\xA3");
  EXPECT_EQ(InjectedKeys(), "+Ctrl +Shift +Alt +3 -3 -Alt -Shift -Ctrl");
  EXPECT_EQ(TargetText(), "\x80\xA3");
  ExpectNoKeyDown();
  desktop().SetKeyboardLayout(nullptr);
}

// QM16DLL's journal tells key messages from system-key messages: Alt without Ctrl makes
// system keys, and the Alt that goes with Ctrl is a plain key.
TEST_P(TypingEngineTest, TheJournalPlaysSystemKeysWhereAltIsHeldAlone) {
  if (!is16()) GTEST_SKIP() << "QM32DLL types with keybd_event, which knows only down and up";
  AltGrLayout layout;
  desktop().SetKeyboardLayout(&layout);
  TypeText("\xA9" + KeyEscape(0x8073) + "\x80");
  std::vector<platform::UINT> messages;
  for (const auto& event : desktop().key_log()) messages.push_back(event.journal_message);
  using platform::WM_KEYDOWN, platform::WM_KEYUP, platform::WM_SYSKEYDOWN, platform::WM_SYSKEYUP;
  const std::vector<platform::UINT> expected = {
      // Alt+0169
      WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYDOWN,
      WM_SYSKEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_KEYUP,
      // Alt+F4
      WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_KEYUP,
      // AltGr+E
      WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP, WM_KEYUP, WM_KEYUP};
  EXPECT_EQ(messages, expected);
  desktop().SetKeyboardLayout(nullptr);
}

// Every printable Windows-1252 character, CR LF line ends and key escapes, byte for byte.
std::string PrintableWindows1252() {
  std::string characters;
  for (int c = 0x20; c <= 0xFF; ++c) {
    const bool undefined =
        c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
    if (!undefined) characters += static_cast<char>(c);
  }
  return characters;
}

TEST_P(TypingEngineTest, EveryPrintableCharacterArrivesExactly) {
  const std::string printable = PrintableWindows1252();
  const std::string text = "Line 1\r\n" + printable + "\r\nab" + KeyEscape(platform::VK_BACK) +
                           "c" + KeyEscape(platform::VK_TAB) + "d\r\n\r\nend";
  const std::string expected = "Line 1\r\n" + printable + "\r\nac\td\r\n\r\nend";
  struct Case {
    const char* name;
    bool caps_lock;
  };
  for (const Case c : {Case{"caps_lock_off", false}, Case{"caps_lock_on", true}}) {
    SCOPED_TRACE(c.name);
    desktop().window(target_).Clear();
    if (c.caps_lock) desktop().UserPress(platform::VK_CAPITAL);
    ASSERT_EQ(platform::GetKeyState(platform::VK_CAPITAL) & 1, c.caps_lock ? 1 : 0);
    EXPECT_EQ(TypeText(text), FSM_LISTEN);
    EXPECT_EQ(TargetText(), expected);
    ExpectNoKeyDown();
  }
}

TEST_P(TypingEngineTest, CapsLockLeavesTheLettersTheirCase) {
  desktop().UserPress(platform::VK_CAPITAL);
  TypeText("aB1!");
  EXPECT_EQ(InjectedKeys(), "+Shift +A -A -Shift +B -B +1 -1 +Shift +1 -1 -Shift");
  EXPECT_EQ(TargetText(), "aB1!");
}

// The modifiers the user holds when typing begins are released for the text and pressed
// again after it: up in the order Alt, Shift, Ctrl, down in the order Ctrl, Shift, Alt.
TEST_P(TypingEngineTest, HeldModifiersAreLiftedForTheTextAndPressedAgain) {
  const std::uint8_t held[] = {platform::VK_CONTROL, platform::VK_SHIFT, platform::VK_MENU};
  for (const std::uint8_t vk : held) desktop().UserKeyDown(vk);
  desktop().ClearKeyLog();
  TypeText("ab");
  EXPECT_EQ(InjectedKeys(), "-Alt -Shift -Ctrl +A -A +B -B +Ctrl +Shift +Alt");
  EXPECT_EQ(TargetText(), "ab");
  for (const std::uint8_t vk : held) {
    EXPECT_LT(platform::GetAsyncKeyState(vk), 0) << "still held: " << KeyName(vk);
    desktop().UserKeyUp(vk);
  }
  ExpectNoKeyDown();
  // The paste keystroke, likewise.
  desktop().UserKeyDown(platform::VK_CONTROL);
  desktop().ClearKeyLog();
  TypeText("");
  EXPECT_EQ(InjectedKeys(), "-Ctrl +Shift +Ins -Ins -Shift +Ctrl");
  desktop().UserKeyUp(platform::VK_CONTROL);
  ExpectNoKeyDown();
}

// After the trigger the release of a modifier is swallowed: the target still sees it held
// although the user has let go. It is released for the text and not pressed again.
TEST_P(TypingEngineTest, AModifierReleasedWhileSwallowedIsNotPressedAgain) {
  desktop().UserKeyDown(platform::VK_CONTROL);
  library().SetFSMState(FSM_HOTKEYUP);
  desktop().UserKeyUp(platform::VK_CONTROL);
  ASSERT_LT(platform::GetKeyState(platform::VK_CONTROL), 0);
  ASSERT_GE(platform::GetAsyncKeyState(platform::VK_CONTROL), 0);
  desktop().ClearKeyLog();
  TypeText("ab");
  EXPECT_EQ(InjectedKeys(), "-Ctrl +A -A +B -B");
  EXPECT_EQ(TargetText(), "ab");
  ExpectNoKeyDown();
}

// A key jammed under the trigger is typed after the text when it is fresh: pressed and
// released (never left down), and only once.
TEST_P(TypingEngineTest, AFreshJammedKeyIsTypedOnceAfterTheTextAndReleased) {
  library().SetJammedKey(0x2041);  // Shift+A: typed without its modifiers
  desktop().AdvanceTime(999);
  TypeText("x");
  EXPECT_EQ(InjectedKeys(), "+X -X +A -A");
  EXPECT_EQ(TargetText(), "xa");
  EXPECT_EQ(library().GetJammedKey(), 0);
  ExpectNoKeyDown();
  desktop().ClearKeyLog();
  TypeText("y");
  EXPECT_EQ(InjectedKeys(), "+Y -Y");
  // After the paste keystroke too.
  library().SetJammedKey(0x42);
  desktop().ClearKeyLog();
  TypeText("");
  EXPECT_EQ(InjectedKeys(), "+Shift +Ins -Ins -Shift +B -B");
  ExpectNoKeyDown();
}

TEST_P(TypingEngineTest, AStaleJammedKeyIsNotTyped) {
  library().SetJammedKey(0x41);
  desktop().AdvanceTime(1000);
  EXPECT_EQ(TypeText("x"), FSM_LISTEN);
  EXPECT_EQ(InjectedKeys(), "+X -X");
  EXPECT_EQ(library().GetJammedKey(), 0x41);
}

std::string Alphabet(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

TEST_P(TypingEngineTest, ALongTextIsCutAt32500Bytes) {
  const std::string text = Alphabet(40000);
  EXPECT_EQ(TypeText(text), FSM_LISTEN);
  EXPECT_EQ(TargetText(), text.substr(0, 32500));
  ExpectNoKeyDown();
}

TEST_P(TypingEngineTest, AKeyEscapeCutByTheBufferEndTypesNothing) {
  const std::string text = Alphabet(32498) + "\x01\x42\x42";
  TypeText(text);
  EXPECT_EQ(TargetText(), Alphabet(32498));
  ExpectNoKeyDown();
}

TEST_P(TypingEngineTest, SetTextStoresOnlyInsideTheBuffer) {
  if (is16()) GTEST_SKIP() << "QM16DLL takes the text whole";
  library().SetText('a', 0);
  library().SetText('b', 1);
  library().SetText('X', -1);
  library().SetText('Y', 32500);
  library().SetText('Z', 1 << 30);
  library().SetText(0, 2);
  library().DisplayText32(platform::kNoWindow, FSM_LISTEN, 0);
  desktop().RunUntilIdle();
  EXPECT_EQ(TargetText(), "ab");
  // SetText at 0 begins a new text.
  library().SetText('c', 0);
  library().DisplayText32(platform::kNoWindow, FSM_LISTEN, 0);
  EXPECT_EQ(TargetText(), "abc");
}

TEST_P(TypingEngineTest, InstallPlayBackFuncRefusesADoubleStartAndAStopWhenIdle) {
  EXPECT_EQ(library().InstallPlayBackFunc(false), -3);
  int answer_while_typing = 0;
  desktop().SetInjectionObserver([&](const platform::sim::SimKeyEvent&) {
    if (answer_while_typing == 0) answer_while_typing = library().InstallPlayBackFunc(true);
  });
  library().DisplayText("ab", platform::kNoWindow, FSM_LISTEN, 0);
  desktop().RunUntilIdle();
  desktop().SetInjectionObserver(nullptr);
  EXPECT_EQ(answer_while_typing, -2);
  library().WaitingForInsertDone();
  EXPECT_EQ(TargetText(), "ab") << "typed once";
  EXPECT_EQ(library().GetFSMState(), FSM_LISTEN);
  EXPECT_EQ(library().InstallPlayBackFunc(false), -3);
}

// A second text handed over while the first is typed is refused; the first arrives whole.
TEST_P(TypingEngineTest, ANewTextDoesNotCutTheOneBeingTyped) {
  int answer = 0;
  desktop().SetInjectionObserver([&](const platform::sim::SimKeyEvent&) {
    if (answer == 0) answer = library().DisplayText("second", platform::kNoWindow, FSM_LISTEN, 0);
  });
  EXPECT_EQ(TypeText("First"), FSM_LISTEN);
  desktop().SetInjectionObserver(nullptr);
  EXPECT_EQ(answer, -2);
  EXPECT_EQ(TargetText(), "First");
  ExpectNoKeyDown();
}

// The library given back in the middle of a text: the text still ends, and is typed once.
TEST_P(TypingEngineTest, TypingEndsEvenWhenTheLibraryIsGivenBackMeanwhile) {
  bool given_back = false;
  desktop().SetInjectionObserver([&](const platform::sim::SimKeyEvent&) {
    if (!given_back) library().UninstallHooksDll(main());
    given_back = true;
  });
  library().DisplayText("abc", platform::kNoWindow, FSM_LISTEN, 0);
  EXPECT_TRUE(desktop().RunUntilIdle());
  desktop().SetInjectionObserver(nullptr);
  EXPECT_FALSE(desktop().IsJournalPlaying());
  EXPECT_EQ(TargetText(), "abc");
  ExpectNoKeyDown();
}

// QM16DLL waits the delay before every event after the first, on the desktop's clock; the
// wait survives from one text to the next. QM32DLL types at once.
TEST_P(TypingEngineTest, TheDelayIsWaitedBeforeEachEvent) {
  const std::uint32_t start = platform::GetTickCount();
  library().DisplayText("ab", platform::kNoWindow, FSM_LISTEN, 10);
  if (!is16()) {
    EXPECT_EQ(TargetText(), "ab");
    desktop().RunUntilIdle();
    EXPECT_EQ(platform::GetTickCount(), start);
    return;
  }
  auto injected = [this] {
    return std::count_if(desktop().key_log().begin(), desktop().key_log().end(),
                         [](const auto& e) { return e.injected; });
  };
  desktop().AdvanceTime(0);
  EXPECT_EQ(injected(), 1);
  desktop().AdvanceTime(9);
  EXPECT_EQ(injected(), 1);
  desktop().AdvanceTime(1);
  EXPECT_EQ(injected(), 2);
  desktop().RunUntilIdle();
  EXPECT_EQ(TargetText(), "ab");
  EXPECT_EQ(platform::GetTickCount(), start + 30);
  library().WaitingForInsertDone();
  TypeText("c", platform::kNoWindow, 10);
  EXPECT_EQ(platform::GetTickCount(), start + 50) << "the first event of the next text waits";
}

QM_FOR_BOTH_BUILDS(TypingEngineTest);

}  // namespace
}  // namespace hook_library_test
