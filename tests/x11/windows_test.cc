// Focus, foreground and window relations of other programs' windows, and windows that
// vanish under our hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/hooks.h"
#include "platform/messages.h"
#include "tests/x11/x11_hands.h"
#include "tests/x11/x11_test_support.h"

namespace platform::x11::testing {
namespace {

using X11Windows = X11DesktopTest;

// The foreground (with a window manager, the window it calls active) follows the focus once
// the manager has taken note.
bool InFront(HWND window) {
  // FocusOn repeats its request until GetFocus answers the window. This wait then wants both
  // answers in the same look, since the foreground may lag behind the focus.
  return FocusOn(window) &&
         PumpUntil([window] { return GetFocus() == window && GetForegroundWindow() == window; });
}

TEST_F(X11Windows, FocusAndForegroundFollowEachOther) {
  Terminal first;
  Terminal second;
  EXPECT_TRUE(InFront(first.window()));
  EXPECT_TRUE(InFront(second.window()));
  // So far the foreground followed the focus; here the focus must follow the foreground.
  EXPECT_TRUE(SetForegroundWindow(first.window()));
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == first.window(); }));
  // Keys go where the focus is.
  TypeLikeTheEngine("1");
  EXPECT_EQ(first.WaitFor("1"), "1");
  EXPECT_EQ(second.Contents(), "");
}

// What HearFocus leaves for the test body. The hook is a plain function, so its notes live outside
// the test; gaining keeps the windows in the order they were told, under the mutex.
struct FocusNews {
  std::mutex mutex;
  std::vector<HWND> gaining;
  HWND refused = kNoWindow;

  bool Heard(HWND window) {
    std::lock_guard lock(mutex);
    return std::find(gaining.begin(), gaining.end(), window) != gaining.end();
  }
};
FocusNews focus_news;

LRESULT HearFocus(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_SETFOCUS) {
    std::lock_guard lock(focus_news.mutex);
    focus_news.gaining.push_back(wparam);
    // Noted before it is refused, so a refused change stands in gaining too. The 1 also ends the
    // chain here: the next hook is not called.
    if (wparam == focus_news.refused) return 1;
  }
  return CallNextHookEx(0, code, wparam, lparam);
}

TEST_F(X11Windows, TheFocusHooksHearOfEveryFocusChangeAndMayRefuseOurs) {
  Terminal first;
  Terminal second;
  ASSERT_TRUE(InFront(first.window()));
  // Set once first is in front, so that the way there is not in the news; declared after the
  // terminals, it is removed before they close.
  const ScopedHook hook(WH_CBT, HearFocus);
  // Ours: told before it is made.
  EXPECT_EQ(SetFocus(second.window()), first.window());
  // No messages are delivered between the call and this look: the hook must have run inside
  // SetFocus.
  EXPECT_TRUE(focus_news.Heard(second.window()));
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == second.window(); }));
  // Another program's: told when the desktop notices it.
  RunProgram({"xdotool", "windowfocus", "--sync", std::to_string(first.window())});
  // The lock is held only inside the condition. PumpUntil delivers messages outside it, so a hook
  // called then can take the mutex.
  EXPECT_TRUE(PumpUntil([&] {
    std::lock_guard lock(focus_news.mutex);
    return !focus_news.gaining.empty() && focus_news.gaining.back() == first.window();
  }));
  // A hook may refuse ours.
  focus_news.refused = second.window();
  EXPECT_EQ(SetFocus(second.window()), kNoWindow);
  EXPECT_FALSE(SetForegroundWindow(second.window()));
  // The condition never holds, so this runs the full 200 ms and gives a change that came through
  // in spite of the refusal time to show.
  PumpUntil([] { return false; }, 200ms);
  EXPECT_EQ(GetFocus(), first.window());
  focus_news.refused = kNoWindow;
}

TEST_F(X11Windows, WindowsOfOtherProgramsHaveTheirOwnThreadsAndPlaces) {
  Terminal first;
  Terminal second;
  const std::uint32_t thread = GetWindowThreadProcessId(first.window());
  EXPECT_NE(thread, 0u);
  EXPECT_NE(thread, GetWindowThreadProcessId(second.window()));
  EXPECT_TRUE(AttachThreadInput(thread, GetWindowThreadProcessId(second.window()), true));
  POINT origin{};
  EXPECT_TRUE(ClientToScreen(first.window(), origin));
  // StartFileTerminal asks for the place +20+20; a frame or border may push the client area
  // further, hence no exact number.
  EXPECT_GE(origin.x, 20);
  EXPECT_GE(origin.y, 20);
  EXPECT_EQ(GetWindow(first.window(), GW_OWNER), kNoWindow) << "a top-level window of its own";
}

TEST_F(X11Windows, AVanishedWindowFailsWhereItIsUsedAndNothingElse) {
  HWND gone = kNoWindow;
  {
    Terminal terminal;
    gone = terminal.window();
  }
  // Ending xterm and the server's dropping of its window are not one step, so the test waits until
  // the server's tree lacks it.
  PumpUntil([&] { return !IsTopLevelWindow(gone); });

  ::testing::internal::CaptureStderr();
  POINT point{};
  EXPECT_FALSE(ClientToScreen(gone, point));
  EXPECT_EQ(GetWindow(gone, GW_OWNER), kNoWindow);
  SetFocus(gone);
  SetForegroundWindow(gone);
  // Windows of other programs go at any moment: their errors are expected, and silent.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // The debug reports say them.
  setenv("QM_X11_DEBUG", "1", 1);
  ::testing::internal::CaptureStderr();
  // The desktop is already open when the variable is set, so the report must follow its value at
  // the time of the call.
  SetFocus(gone);
  const std::string reported = ::testing::internal::GetCapturedStderr();
  unsetenv("QM_X11_DEBUG");
  EXPECT_NE(reported.find("BadWindow"), std::string::npos) << reported;

  // The desktop carries on.
  Terminal terminal;
  // Xlib's default error handler ends the process. A new terminal that still gets its keys shows
  // that the errors above left both the process and the connection working.
  ASSERT_TRUE(FocusOn(terminal.window()));
  TypeLikeTheEngine("alive");
  EXPECT_EQ(terminal.WaitFor("alive"), "alive");
}

TEST_F(X11Windows, OurOwnWindowsAreNoXWindowsAndHaveTheProgramAsTheirOwner) {
  struct Quiet : WindowProcedure {
    LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return 0; }
  } procedure;
  const OwnWindow own(procedure);
  const OwnWindow another(procedure);
  POINT point{};
  EXPECT_FALSE(ClientToScreen(own.handle(), point));
  EXPECT_NE(GetWindowThreadProcessId(own.handle()), 0u);
  EXPECT_EQ(GetWindowThreadProcessId(kNoWindow), 0u);
  // The hook library tells the program's windows from others' by their owner.
  const HWND owner = GetWindow(own.handle(), GW_OWNER);
  EXPECT_NE(owner, kNoWindow);
  EXPECT_EQ(GetWindow(another.handle(), GW_OWNER), owner);
  Terminal terminal;
  EXPECT_NE(GetWindow(terminal.window(), GW_OWNER), owner);
}

TEST_F(X11Windows, OurOwnWindowTakesTheKeysWhileItHasTheFocus) {
  struct Keys : WindowProcedure {
    std::string characters;
    std::vector<WPARAM> pressed;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM) override {
      if (message == WM_CHAR) characters += static_cast<char>(wparam);
      if (message == WM_KEYDOWN) pressed.push_back(wparam);
      return 0;
    }
  } procedure;
  const OwnWindow own(procedure);
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  SetFocus(own.handle());
  EXPECT_EQ(GetFocus(), own.handle());
  EXPECT_EQ(GetForegroundWindow(), own.handle());
  const std::unique_ptr<Hands> hands = Hands::Open(Hands::Keyboard::kXTest);
  ASSERT_NE(hands, nullptr);
  constexpr unsigned long kReturnKeysym = 0xFF0D;
  hands->Type("ab", std::chrono::milliseconds(20));
  hands->Key(kReturnKeysym, true);
  hands->Key(kReturnKeysym, false);
  EXPECT_TRUE(PumpUntil([&] { return procedure.characters == "ab" && !procedure.pressed.empty(); }))
      << procedure.characters;
  // Letters count as WM_CHAR alone and Return as WM_KEYDOWN alone: "ab" and Return leave "ab" in
  // characters and one entry in pressed.
  EXPECT_EQ(procedure.pressed, std::vector<WPARAM>{VK_RETURN});
  // Another window takes the focus, and with it the keys.
  ASSERT_TRUE(FocusOn(terminal.window()));
  EXPECT_NE(GetFocus(), own.handle());
  hands->Type("c", std::chrono::milliseconds(20));
  EXPECT_EQ(terminal.WaitFor("c"), "c");
  // Delivers what may still be posted, so that a "c" sent to our window by mistake would show in
  // the check.
  DispatchPostedMessages();
  EXPECT_EQ(procedure.characters, "ab");
}

}  // namespace
}  // namespace platform::x11::testing
