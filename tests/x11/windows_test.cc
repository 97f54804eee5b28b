// Focus, foreground and window relations of other programs' windows, and windows that
// vanish under our hands.
#include <gtest/gtest.h>

#include "platform/hooks.h"
#include "platform/messages.h"
#include "tests/x11/x11_test_support.h"

namespace platform::x11::testing {
namespace {

using X11Windows = X11DesktopTest;

TEST_F(X11Windows, FocusAndForegroundFollowEachOther) {
  Terminal first;
  Terminal second;
  ASSERT_TRUE(FocusOn(first.window()));
  EXPECT_EQ(GetForegroundWindow(), first.window());
  ASSERT_TRUE(FocusOn(second.window()));
  EXPECT_EQ(GetForegroundWindow(), second.window());
  EXPECT_TRUE(SetForegroundWindow(first.window()));
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == first.window(); }));
  // Keys go where the focus is.
  TypeLikeTheEngine("1");
  EXPECT_EQ(first.WaitFor("1"), "1");
  EXPECT_EQ(second.Contents(), "");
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
  PumpUntil([&] { return !IsTopLevelWindow(gone); });

  ::testing::internal::CaptureStderr();
  POINT point{};
  EXPECT_FALSE(ClientToScreen(gone, point));
  EXPECT_EQ(GetWindow(gone, GW_OWNER), kNoWindow);
  SetFocus(gone);
  SetForegroundWindow(gone);
  const std::string reported = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(reported.find("BadWindow"), std::string::npos) << reported;

  // The desktop carries on.
  Terminal terminal;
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
  EXPECT_EQ(SetFocus(own.handle()), kNoWindow);
  EXPECT_NE(GetWindowThreadProcessId(own.handle()), 0u);
  EXPECT_EQ(GetWindowThreadProcessId(kNoWindow), 0u);
  // The hook library tells the program's windows from others' by their owner.
  const HWND owner = GetWindow(own.handle(), GW_OWNER);
  EXPECT_NE(owner, kNoWindow);
  EXPECT_EQ(GetWindow(another.handle(), GW_OWNER), owner);
  Terminal terminal;
  EXPECT_NE(GetWindow(terminal.window(), GW_OWNER), owner);
}

}  // namespace
}  // namespace platform::x11::testing
