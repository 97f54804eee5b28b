// The road of one expansion as the main window walks it on a real X server: the hot key is
// pressed in a terminal and swallowed, the keyword box takes the focus, and Type It hands the
// text over before it gives the focus back to the window the hot key was released in. Typing
// waits for the focus (QM16DLL through its focus hook, QM32DLL through its focus check and
// one UM_STARTPLAYBACK) and the text then arrives there, nowhere else.
#include <gtest/gtest.h>

#include "platform/hooks.h"
#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

class FocusWait : public X11Road {};

TEST_P(FocusWait, TheTextFollowsTheHotKeyIntoItsWindowOnceTheFocusIsBack) {
  Terminal terminal;
  const platform::HWND target = PressTheHotKeyIn(terminal.window());
  ASSERT_EQ(target, terminal.window());
  Terminal keyword_box;  // stands for the program's window, which had the focus meanwhile
  ASSERT_TRUE(FocusOn(keyword_box.window()));
  program_->TypeIt(Expanded("after the hot key{@CR}"), target);
  platform::SetFocus(target);
  ExpectTypingEndedListening();
  EXPECT_EQ(terminal.WaitFor("after the hot key\r", 5s), "after the hot key\r")
      << "nothing of the hot key, then the text";
  EXPECT_EQ(keyword_box.Contents(), "");
  const int expected_starts = GetParam().build == engine::HookLibrary::Build::kQM32DLL ? 1 : 0;
  EXPECT_EQ(program_->playback_starts(), expected_starts) << "UM_STARTPLAYBACK once, for QM32DLL";
}

INSTANTIATE_TEST_SUITE_P(Roads, FocusWait, ::testing::ValuesIn(AllRoads()), RoadName);

}  // namespace
}  // namespace e2e
