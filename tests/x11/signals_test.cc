// A program holding the keyboard grab never leaves the desktop without a keyboard: stopped
// by Ctrl+Z (SIGTSTP) it lets go of its grab first and grabs again when continued; killed,
// its grab ends with it.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/x11/x11_test_support.h"

namespace platform::x11::testing {
namespace {

bool Reported(Program& holder, char vk) {
  return PumpUntil([&] { return holder.Output().find(vk) != std::string::npos; }, 5s);
}

TEST(X11Signals, StoppedOrKilledTheGrabHolderLeavesTheKeyboardWorking) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X display";
  Terminal terminal;
  Run({"xdotool", "windowfocus", "--sync", std::to_string(terminal.window())});
  Program holder({QM_X11_GRAB_HOLDER});
  ASSERT_TRUE(Reported(holder, 'R'));
  Run({"xdotool", "key", "F6"});
  ASSERT_TRUE(Reported(holder, static_cast<char>(0x75))) << "the holder sees the keys";

  kill(holder.pid(), SIGTSTP);
  int status = 0;
  ASSERT_EQ(waitpid(holder.pid(), &status, WUNTRACED), holder.pid());
  ASSERT_TRUE(WIFSTOPPED(status));
  // A stopped holder of a synchronous grab would freeze the keyboard at this key.
  Program user({"xdotool", "type", "s"});
  EXPECT_EQ(terminal.WaitFor("s", 5s), "s");
  EXPECT_EQ(user.Wait(5s), 0);

  kill(holder.pid(), SIGCONT);
  PumpUntil([] { return false; }, 200ms);
  Run({"xdotool", "key", "F7"});
  EXPECT_TRUE(Reported(holder, static_cast<char>(0x76))) << "grabbing again once continued";

  kill(holder.pid(), SIGKILL);
  holder.Wait();
  Run({"xdotool", "type", "k"});
  EXPECT_EQ(terminal.WaitFor("sk", 5s), "sk");
  EXPECT_TRUE(KeyboardIsClear());
}

}  // namespace
}  // namespace platform::x11::testing
