// The keyboard is never frozen by the program on a real X server: a main window that answers
// slowly, or a main thread that answers nothing for a while, holds no key back for long; the
// hot key is swallowed only when the main window takes it (xterm never sees it) and every
// other key passes.
#include <gtest/gtest.h>

#include <thread>

#include "dll32/hook_messages.h"
#include "platform/hooks.h"
#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

// What xterm sends for F10.
constexpr std::string_view kF10Sequence = "\x1b[21~";

// Waits for the file to hold the text without delivering any of our windows' messages.
std::string WaitWithoutAnswering(const Terminal& terminal, std::string_view expected) {
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (terminal.Contents().size() < expected.size() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(5ms);
  }
  return terminal.Contents();
}

class NeverFrozen : public X11Road {};

TEST_P(NeverFrozen, AMainWindowThatAnswersSlowlyHoldsNoKeyBack) {
  Terminal terminal;
  MainProgram& program = ListeningIn(terminal.window());
  // Longer than the hook library waits for an answer.
  program.SetAnswerDelay(400ms);
  Program user({"xdotool", "type", "--delay", "50", "slow"});
  EXPECT_EQ(terminal.WaitFor("slow"), "slow");
  EXPECT_EQ(user.Wait(), 0);
  EXPECT_FALSE(program.reported_downs().empty()) << "the keys were reported all the same";
}

TEST_P(NeverFrozen, AMainThreadThatAnswersNothingHoldsNoKeyBack) {
  Terminal terminal;
  ListeningIn(terminal.window());
  Program user({"xdotool", "type", "--delay", "20", "busy"});
  // The main thread is busy: no report is answered until the keys have arrived.
  EXPECT_EQ(WaitWithoutAnswering(terminal, "busy"), "busy");
  EXPECT_EQ(user.Wait(), 0);
}

TEST_P(NeverFrozen, TheHotKeyIsSwallowedOnlyWhenTakenAndOtherKeysPass) {
  Terminal terminal;
  MainProgram& program = ListeningIn(terminal.window());
  program.SetHotKey(platform::VK_F10);
  RunProgram({"xdotool", "type", "x"});
  ASSERT_EQ(terminal.WaitFor("x"), "x");
  RunProgram({"xdotool", "key", "F10"});
  ASSERT_TRUE(PumpUntil([&] { return program.released_in() == terminal.window(); }));
  program.Listen();  // the keyword box was closed again
  RunProgram({"xdotool", "type", "y"});
  EXPECT_EQ(terminal.WaitFor("xy"), "xy") << "F10 never reached the terminal";

  // A main window that does not take F10 lets it through.
  program.SetHotKey(0);
  RunProgram({"xdotool", "key", "F10"});
  const std::string passed = "xy" + std::string(kF10Sequence);
  EXPECT_EQ(terminal.WaitFor(passed), passed);
  EXPECT_EQ(program.library().HookGetFSMState(), hook_library::FSM_LISTEN);
}

INSTANTIATE_TEST_SUITE_P(Roads, NeverFrozen, ::testing::ValuesIn(AllRoads()), RoadName);

}  // namespace
}  // namespace e2e
