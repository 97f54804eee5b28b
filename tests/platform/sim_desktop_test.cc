// The simulated desktop the hook library is tested on: key data, the two views of the key
// state, what a window makes of its keys, focus, and the journal playback on the virtual
// clock.
#include "platform/sim/sim_desktop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "platform/messages.h"

namespace platform::sim {
namespace {

class SimDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop_ = &InstallSimDesktop();
    window_ = desktop_->CreateWindow({.caret = {3, 4}, .origin = {10, 20}});
    desktop_->SetFocus(window_);
  }
  void Press(std::vector<std::uint8_t> chord) {
    for (const std::uint8_t vk : chord) desktop_->UserKeyDown(vk);
    for (auto it = chord.rbegin(); it != chord.rend(); ++it) desktop_->UserKeyUp(*it);
  }
  const std::string& Text() { return desktop_->window(window_).text(); }
  SimDesktop* desktop_ = nullptr;
  HWND window_ = kNoWindow;
};

TEST_F(SimDesktopTest, KeyDataAsTheSystemBuildsIt) {
  desktop_->UserKeyDown('A');
  desktop_->UserKeyDown('A');
  desktop_->UserKeyUp('A');
  desktop_->UserKeyDown(VK_MENU);
  desktop_->UserKeyDown('A');
  desktop_->UserKeyUp('A');
  desktop_->UserKeyUp(VK_MENU);
  const std::uint32_t scan_a = 0x1E << 16;
  const std::uint32_t scan_alt = 0x38 << 16;
  const std::vector<std::uint32_t> expected = {
      1 | scan_a,                                      // down
      1 | scan_a | kKeyDataWasDown,                    // auto-repeat
      1 | scan_a | kKeyDataWasDown | kKeyDataRelease,  // up
      1 | scan_alt | kKeyDataAltDown,                  // Alt down
      1 | scan_a | kKeyDataAltDown,                    // Alt+A
      1 | scan_a | kKeyDataAltDown | kKeyDataWasDown | kKeyDataRelease,
      1 | scan_alt | kKeyDataWasDown | kKeyDataRelease,  // Alt up: Alt no longer held
  };
  std::vector<std::uint32_t> logged;
  for (const SimKeyEvent& event : desktop_->key_log()) logged.push_back(event.key_data);
  EXPECT_EQ(logged, expected);
}

TEST_F(SimDesktopTest, ASwallowedKeyChangesOnlyTheKeyboardsView) {
  static HHOOK hook = 0;
  hook = SetWindowsHookEx(WH_KEYBOARD, [](int, WPARAM, LPARAM) { return LRESULT{1}; });
  desktop_->UserKeyDown('A');
  EXPECT_LT(GetAsyncKeyState('A'), 0);
  EXPECT_GE(GetKeyState('A'), 0);
  EXPECT_TRUE(desktop_->window(window_).key_messages().empty());
  EXPECT_TRUE(desktop_->key_log().back().swallowed);
  desktop_->UserKeyUp('A');
  UnhookWindowsHookEx(hook);
  EXPECT_GE(GetAsyncKeyState('A'), 0);
}

TEST_F(SimDesktopTest, KeyStateValuesAreThoseOfTheSystem) {
  EXPECT_EQ(GetKeyState(VK_CAPITAL), 0);
  desktop_->UserKeyDown(VK_CAPITAL);
  EXPECT_EQ(static_cast<std::uint16_t>(GetKeyState(VK_CAPITAL)), 0xFF81);
  desktop_->UserKeyUp(VK_CAPITAL);
  EXPECT_EQ(GetKeyState(VK_CAPITAL), 1) << "toggled on";
  Press({VK_CAPITAL});
  EXPECT_EQ(GetKeyState(VK_CAPITAL), 0);
  EXPECT_EQ(GetKeyState(-1), 0);
  EXPECT_EQ(GetKeyState(300), 0);
}

struct TypingCase {
  const char* name;
  std::vector<std::vector<std::uint8_t>> chords;
  std::string text;
  std::string characters;
};

TEST_F(SimDesktopTest, AWindowTurnsItsKeysIntoText) {
  const std::uint8_t kShift = VK_SHIFT, kCtrl = VK_CONTROL, kAlt = VK_MENU;
  const auto num = [](int digit) { return static_cast<std::uint8_t>(VK_NUMPAD0 + digit); };
  desktop_->clipboard().SetData(CF_TEXT, std::string("pasted\0junk", 11));
  const std::vector<TypingCase> cases = {
      {"letters_and_shift", {{'A'}, {kShift, 'A'}, {'1'}, {kShift, '1'}}, "aA1!", "aA1!"},
      {"enter_is_a_line_break", {{'A'}, {VK_RETURN}, {'B'}}, "a\r\nb", "a\rb"},
      {"backspace_erases", {{'A'}, {'B'}, {VK_BACK}}, "a", "ab\b"},
      {"backspace_erases_a_line_break", {{'A'}, {VK_RETURN}, {VK_BACK}}, "a", "a\r\b"},
      {"tab_and_space", {{VK_TAB}, {VK_SPACE}, {kShift, VK_SPACE}}, "\t  ", "\t  "},
      {"numeric_pad", {{num(5)}}, "5", "5"},
      {"alt_code_windows_1252", {{kAlt, num(0), num(1), num(6), num(9)}}, "\xA9", "\xA9"},
      {"alt_code_without_zero", {{kAlt, num(6), num(5)}}, "A", "A"},
      {"alt_code_broken_by_a_key", {{kAlt, num(6), 'X', num(5)}}, "", ""},
      {"alt_with_a_letter_types_nothing", {{kAlt, 'F'}}, "", ""},
      {"ctrl_letter_is_a_control_character", {{kCtrl, 'A'}}, "", "\x01"},
      {"shift_insert_pastes", {{kShift, VK_INSERT}}, "pasted", ""},
      {"ctrl_v_pastes", {{kCtrl, 'V'}}, "pasted", ""},
      {"escape", {{VK_ESCAPE}}, "", "\x1B"},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    desktop_->window(window_).Clear();
    for (const auto& chord : c.chords) Press(chord);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(desktop_->window(window_).characters(), c.characters);
    EXPECT_TRUE(desktop_->KeysDown(KeyView::kPhysical).empty());
  }
}

TEST_F(SimDesktopTest, CapsLockSwapsTheCaseOfLettersOnly) {
  Press({VK_CAPITAL});
  Press({'A'});
  Press({VK_SHIFT, 'A'});
  Press({'1'});
  EXPECT_EQ(Text(), "Aa1");
}

TEST_F(SimDesktopTest, TheFocusHooksHearOfEveryChangeAndMayRefuseIt) {
  static std::vector<std::pair<WPARAM, LPARAM>> changes;
  static bool refuse = false;
  static HHOOK hook = 0;
  changes.clear();
  hook = SetWindowsHookEx(WH_CBT, [](int code, WPARAM wparam, LPARAM lparam) -> LRESULT {
    if (code == HCBT_SETFOCUS) changes.emplace_back(wparam, lparam);
    return refuse ? 1 : CallNextHookEx(hook, code, wparam, lparam);
  });
  const HWND other = desktop_->CreateWindow();
  EXPECT_EQ(SetFocus(other), window_);
  EXPECT_EQ(GetFocus(), other);
  EXPECT_EQ(GetForegroundWindow(), other);
  SetFocus(other);  // no change, no news
  refuse = true;
  EXPECT_EQ(SetFocus(window_), kNoWindow);
  EXPECT_EQ(GetFocus(), other);
  refuse = false;
  EXPECT_EQ(SetFocus(0xDEAD), kNoWindow) << "no such window";
  EXPECT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0], std::make_pair(WPARAM{other}, static_cast<LPARAM>(window_)));
  desktop_->DestroyWindow(other);
  EXPECT_EQ(GetFocus(), kNoWindow);
  UnhookWindowsHookEx(hook);
}

TEST_F(SimDesktopTest, WindowsHaveOwnersThreadsCaretsAndPlaces) {
  struct Silent : WindowProcedure {
    LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return 0; }
  } procedure;
  OwnWindow own(procedure);
  const HWND owned = desktop_->CreateWindow({.owner = own.handle()});
  EXPECT_EQ(GetWindow(owned, GW_OWNER), own.handle());
  EXPECT_EQ(GetWindowThreadProcessId(own.handle()), SimDesktop::kProgramThread);
  EXPECT_NE(GetWindowThreadProcessId(owned), GetWindowThreadProcessId(window_));
  EXPECT_GT(window_, HWND{0xFFFFFFFF});
  EXPECT_FALSE(IsOwnWindow(window_));
  POINT caret;
  ASSERT_TRUE(GetCaretPos(caret));
  EXPECT_EQ(caret.x, 3);
  ASSERT_TRUE(ClientToScreen(window_, caret));
  EXPECT_EQ(caret.x, 13);
  EXPECT_EQ(caret.y, 24);
  EXPECT_FALSE(ClientToScreen(0xDEAD, caret));
  const std::uint32_t a = GetWindowThreadProcessId(window_);
  EXPECT_TRUE(AttachThreadInput(1, a, true));
  EXPECT_TRUE(desktop_->IsThreadAttached(1, a));
  EXPECT_TRUE(AttachThreadInput(1, a, false));
  EXPECT_FALSE(AttachThreadInput(1, 0, true));
}

TEST_F(SimDesktopTest, AClickFocusesTheWindowAndItsThreadTakesTheButtons) {
  static std::vector<UINT> taken;
  static HHOOK hook = 0;
  taken.clear();
  hook = SetWindowsHookEx(WH_GETMESSAGE, [](int code, WPARAM wparam, LPARAM lparam) {
    taken.push_back(reinterpret_cast<const MSG*>(lparam)->message);
    return CallNextHookEx(hook, code, wparam, lparam);
  });
  const HWND other = desktop_->CreateWindow();
  desktop_->Click(other);
  EXPECT_EQ(GetFocus(), other);
  EXPECT_EQ(taken, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  taken.clear();
  Press({'A'});  // the focused window's thread takes its key messages too
  EXPECT_EQ(taken, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
  UnhookWindowsHookEx(hook);
}

// A journal hook that plays "ab" with a wait of 5 ms after each skip, then removes itself.
struct TestJournal {
  static inline HHOOK hook = 0;
  static inline int index = 0;
  static inline bool skipped = false;
  static inline std::vector<std::uint32_t> asked_at;
  static LRESULT Procedure(int code, WPARAM, LPARAM lparam) {
    static constexpr std::pair<UINT, std::uint8_t> kEvents[] = {
        {WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'}, {WM_KEYDOWN, 'B'}, {WM_KEYUP, 'B'}};
    if (code == HC_SKIP) {
      skipped = true;
      if (++index == 4) UnhookWindowsHookEx(hook);
    } else if (code == HC_GETNEXT) {
      asked_at.push_back(GetTickCount());
      if (skipped) {
        skipped = false;
        return 5;
      }
      auto& event = *reinterpret_cast<EVENTMSG*>(lparam);
      event.message = kEvents[index].first;
      event.paramL = kEvents[index].second;
    }
    return 0;
  }
  static void Start() {
    index = 0;
    skipped = false;
    asked_at.clear();
    hook = SetWindowsHookEx(WH_JOURNALPLAYBACK, &Procedure);
  }
};

TEST_F(SimDesktopTest, TheJournalIsPlayedOnTheVirtualClockAndTheUserWaits) {
  const std::uint32_t start = GetTickCount();
  TestJournal::Start();
  EXPECT_TRUE(desktop_->IsJournalPlaying());
  desktop_->UserPress('C');  // held back while the journal plays
  EXPECT_EQ(desktop_->HeldUserKeys(), 2u);
  desktop_->AdvanceTime(0);
  EXPECT_EQ(Text(), "a") << "only the A's press so far";
  desktop_->AdvanceTime(4);
  EXPECT_EQ(desktop_->key_log().size(), 1u);
  EXPECT_TRUE(desktop_->RunUntilIdle());
  EXPECT_EQ(Text(), "abc");
  EXPECT_EQ(GetTickCount(), start + 15);
  EXPECT_EQ(TestJournal::asked_at,
            (std::vector<std::uint32_t>{start, start, start + 5, start + 5, start + 10, start + 10,
                                        start + 15}));
  EXPECT_EQ(desktop_->HeldUserKeys(), 0u);
}

TEST_F(SimDesktopTest, RunUntilIdleDeliversThePostedMessagesToo) {
  struct Counter : WindowProcedure {
    int count = 0;
    LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return ++count; }
  } counter;
  OwnWindow own(counter);
  PostMessage(own.handle(), WM_USER, 0, 0);
  EXPECT_TRUE(desktop_->RunUntilIdle());
  EXPECT_EQ(counter.count, 1);
}

TEST_F(SimDesktopTest, InjectedKeysAreObservedAfterDelivery) {
  std::vector<std::uint8_t> observed;
  desktop_->SetInjectionObserver([&](const SimKeyEvent& event) { observed.push_back(event.vk); });
  keybd_event('A', 0, 0, 0);
  keybd_event('A', 0, KEYEVENTF_KEYUP, 0);
  desktop_->UserPress('B');
  EXPECT_EQ(observed, (std::vector<std::uint8_t>{'A', 'A'}));
  EXPECT_EQ(Text(), "ab");
}

TEST_F(SimDesktopTest, KeptClipboardContentsGivenBackAtOnceReplaceAWaitingGiveBack) {
  Clipboard& clipboard = desktop_->clipboard();
  const UINT format = clipboard.RegisterFormat("Quillmark test entry");
  clipboard.SetData(CF_TEXT, std::string("earlier\0", 8));
  std::unique_ptr<ClipboardContents> earlier = clipboard.Keep();
  clipboard.Empty();
  clipboard.SetData(CF_TEXT, std::string("the user's\0", 11));
  clipboard.SetData(format, "entry");
  std::unique_ptr<ClipboardContents> users = clipboard.Keep();
  clipboard.Empty();
  clipboard.SetData(CF_TEXT, std::string("ours\0", 5));
  clipboard.GiveBackAfterPaste(std::move(earlier));
  clipboard.GiveBack(std::move(users));
  EXPECT_EQ(clipboard.GetData(CF_TEXT), std::string("the user's\0", 11));
  EXPECT_EQ(clipboard.GetData(format), "entry");
  // A paste now is the user's, and nothing else comes back after it.
  Press({VK_SHIFT, VK_INSERT});
  EXPECT_EQ(Text(), "the user's");
  EXPECT_EQ(clipboard.GetData(CF_TEXT), std::string("the user's\0", 11));
}

TEST_F(SimDesktopTest, EachTestProcessHasADesktopOfItsOwn) {
  EXPECT_EQ(desktop_->DesktopName(), "sim-" + std::to_string(::getpid()));
  desktop_->SetDesktopName("second");
  EXPECT_EQ(desktop_->DesktopName(), "second");
}

}  // namespace
}  // namespace platform::sim
