// The journal: while a journal-playback hook is installed, the desktop asks it for events
// on the program's own thread, waits the delays it answers, and plays the events into the
// focused window.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "platform/hooks.h"
#include "tests/x11/x11_test_support.h"

namespace platform::x11::testing {
namespace {

using X11Journal = X11DesktopTest;

struct Journal {
  std::vector<EVENTMSG> events;
  std::size_t next = 0;
  LRESULT delay = 0;
  bool skipped = false;
  int waits = 0;
  HHOOK hook = 0;
  // Before serving this event the hook asks the server for the focus, once.
  std::optional<std::size_t> ask_focus_at;
  HWND focus_seen = kNoWindow;
};
Journal journal;

LRESULT Playback(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_GETNEXT) {
    if (journal.skipped && journal.delay > 0) {
      journal.skipped = false;
      ++journal.waits;
      return journal.delay;
    }
    journal.skipped = false;
    if (journal.ask_focus_at == journal.next) {
      journal.ask_focus_at.reset();
      // Long enough for the keys played so far to be on the keyboard.
      std::this_thread::sleep_for(20ms);
      journal.focus_seen = GetFocus();
    }
    *reinterpret_cast<EVENTMSG*>(lparam) = journal.events[journal.next];
    return 0;
  }
  if (code == HC_SKIP) {
    journal.skipped = true;
    if (++journal.next == journal.events.size()) UnhookWindowsHookEx(journal.hook);
    return 0;
  }
  return CallNextHookEx(journal.hook, code, wparam, lparam);
}

std::vector<EVENTMSG> KeysOf(const std::vector<std::pair<UINT, std::uint8_t>>& keys) {
  std::vector<EVENTMSG> events;
  for (const auto& [message, vk] : keys) events.push_back({message, vk, 1, 0, 0});
  return events;
}

class X11JournalDelays : public X11Journal, public ::testing::WithParamInterface<LRESULT> {};

TEST_P(X11JournalDelays, PlaysEveryEventIntoTheFocusedWindow) {
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  journal = {};
  journal.delay = GetParam();
  journal.events = KeysOf({{WM_KEYDOWN, VK_SHIFT},
                           {WM_KEYDOWN, 'H'},
                           {WM_KEYUP, 'H'},
                           {WM_KEYUP, VK_SHIFT},
                           {WM_KEYDOWN, 'I'},
                           {WM_KEYUP, 'I'},
                           {WM_SYSKEYDOWN, VK_MENU},
                           {WM_SYSKEYDOWN, VK_NUMPAD0},
                           {WM_SYSKEYUP, VK_NUMPAD0},
                           {WM_SYSKEYDOWN, VK_NUMPAD0 + 3},
                           {WM_SYSKEYUP, VK_NUMPAD0 + 3},
                           {WM_SYSKEYDOWN, VK_NUMPAD0 + 3},
                           {WM_SYSKEYUP, VK_NUMPAD0 + 3},
                           {WM_KEYUP, VK_MENU}});
  journal.hook = SetWindowsHookEx(WH_JOURNALPLAYBACK, Playback);
  EXPECT_EQ(terminal.WaitFor("Hi!"), "Hi!");
  EXPECT_FALSE(HasHooks(WH_JOURNALPLAYBACK));
  EXPECT_EQ(journal.next, journal.events.size());
  EXPECT_EQ(journal.waits, journal.delay > 0 ? 13 : 0) << "a wait before every event but the first";
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutDelay, X11JournalDelays, ::testing::Values(0, 5));

// The program's thread may ask the server for something between two events of a journal
// that plays flat out (its own windows do): it gets its answer, and the text goes on.
TEST_F(X11Journal, AJournalWhoseThreadAsksTheServerMidwayPlaysOn) {
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  journal = {};
  const std::string text = "abcdefghijklmnop";
  for (const char c : text) {
    const auto vk = static_cast<std::uint8_t>(c - 'a' + 'A');
    journal.events.push_back({WM_KEYDOWN, vk, 1, 0, 0});
    journal.events.push_back({WM_KEYUP, vk, 1, 0, 0});
  }
  journal.ask_focus_at = journal.events.size() / 2;
  journal.hook = SetWindowsHookEx(WH_JOURNALPLAYBACK, Playback);
  EXPECT_EQ(terminal.WaitFor(text), text);
  EXPECT_EQ(journal.focus_seen, terminal.window());
  EXPECT_FALSE(HasHooks(WH_JOURNALPLAYBACK));
}

TEST_F(X11Journal, AHookInstalledAndRemovedWhileTheThreadIsBusyIsNeverAsked) {
  journal = {};
  journal.events = KeysOf({{WM_KEYDOWN, 'Z'}, {WM_KEYUP, 'Z'}});
  journal.hook = SetWindowsHookEx(WH_JOURNALPLAYBACK, Playback);
  UnhookWindowsHookEx(journal.hook);
  PumpUntil([] { return false; }, 100ms);
  EXPECT_EQ(journal.next, 0u);
}

}  // namespace
}  // namespace platform::x11::testing
