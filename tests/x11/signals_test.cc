// A program holding the keyboard grab never leaves the desktop without a keyboard: stopped
// by Ctrl+Z (SIGTSTP) it lets go of its grab first and grabs again when continued; killed,
// its grab ends with it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>

#include "platform/hooks.h"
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
  RunProgram({"xdotool", "windowfocus", "--sync", std::to_string(terminal.window())});
  Program holder({QM_X11_GRAB_HOLDER}, {}, Program::Errors::kShown);
  ASSERT_TRUE(Reported(holder, 'R'));
  // Keys the terminal types nothing for.
  RunProgram({"xdotool", "key", "shift"});
  ASSERT_TRUE(Reported(holder, static_cast<char>(VK_SHIFT))) << "the holder sees the keys";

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
  RunProgram({"xdotool", "key", "ctrl"});
  EXPECT_TRUE(Reported(holder, static_cast<char>(VK_CONTROL))) << "grabbing again once continued";

  kill(holder.pid(), SIGKILL);
  holder.Wait();
  RunProgram({"xdotool", "type", "k"});
  EXPECT_EQ(terminal.WaitFor("sk", 5s), "sk");
  EXPECT_TRUE(KeyboardIsClear());
}

TEST(X11Signals, KilledWhileTypingTheGrabHolderLeavesNoKeyDown) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X display";
  Terminal terminal;
  RunProgram({"xdotool", "windowfocus", "--sync", std::to_string(terminal.window())});
  Program holder({QM_X11_GRAB_HOLDER, "type"}, {}, Program::Errors::kShown);
  ASSERT_TRUE(Reported(holder, 'R'));
  ASSERT_TRUE(PumpUntil([&] { return terminal.Contents().size() >= 500; }));
  kill(holder.pid(), SIGKILL);
  holder.Wait();
  // XTest's keys outlive the client that pressed them; the holder's guard lets go of them.
  EXPECT_TRUE(PumpUntil([] { return static_cast<bool>(KeyboardIsClear()); }, 2s))
      << KeyboardIsClear().message();
  const std::size_t typed = terminal.Contents().size();
  RunProgram({"xdotool", "type", "end"});
  EXPECT_TRUE(PumpUntil([&] { return terminal.Contents().find("end") != std::string::npos; }))
      << "no Shift held: " << terminal.Contents().substr(typed);
}

}  // namespace
}  // namespace platform::x11::testing
