// Another process holds the hook library on a real X server (the helper program, a copy of
// the main program on one road): killed, even in the middle of typing, stopped with Ctrl+Z
// (SIGTSTP) or ended, it leaves every key working; and while it holds the library, a second
// copy on any road finds it taken (-1 from InitHooksDll), until the holder is gone, crashed
// or not.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <utility>

#include "platform/backend.h"
#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

// The helper program on a road; typing: "type COUNT DELAY".
class Holder {
 public:
  explicit Holder(const Road& road, std::vector<std::string> typing = {})
      : program_(Arguments(road, std::move(typing)), {}, Program::Errors::kShown) {}

  // Waits for that line of its output.
  bool Said(std::string_view line, std::chrono::milliseconds limit = 10s) {
    const std::string whole = std::string(line) + "\n";
    return PumpUntil([&] { return program_.Output().find(whole) != std::string::npos; }, limit);
  }
  bool Loaded() { return Said("R 0"); }
  void Signal(int number) { kill(program_.pid(), number); }
  int Wait() { return program_.Wait(); }
  pid_t pid() const { return program_.pid(); }

 private:
  static std::vector<std::string> Arguments(const Road& road, std::vector<std::string> typing) {
    std::vector<std::string> argv = {QM_E2E_HOOK_HOLDER, road.name};
    argv.insert(argv.end(), typing.begin(), typing.end());
    return argv;
  }

  Program program_;
};

class OtherProcess : public ::testing::TestWithParam<Road> {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X display";
  }

  void TearDown() override {
    if (IsSkipped()) return;
    PumpUntil([] { return static_cast<bool>(platform::x11::testing::KeyboardIsClear()); }, 2s);
    EXPECT_TRUE(platform::x11::testing::KeyboardIsClear());
    ReleaseKeysLeftDown();
  }

  // Typed by the user's hands; answers what the terminal holds once it has that much.
  static std::string Type(const Terminal& terminal, const std::string& keys,
                          const std::string& expected) {
    RunProgram({"xdotool", "type", keys});
    return terminal.WaitFor(expected, 10s);
  }
};

TEST_P(OtherProcess, KilledItLeavesEveryKeyWorking) {
  Terminal terminal;
  FocusAsTheUser(terminal.window());
  Holder holder(GetParam());
  ASSERT_TRUE(holder.Loaded());
  EXPECT_EQ(Type(terminal, "a", "a"), "a");
  EXPECT_TRUE(holder.Said("K 0041")) << "the holder's main window was told of the key";
  holder.Signal(SIGKILL);
  holder.Wait();
  EXPECT_EQ(Type(terminal, "b", "ab"), "ab");
}

// Typing holds keys down for a moment at a time: a holder killed then must not leave one down.
class OtherProcessTyping : public OtherProcess {};

TEST_P(OtherProcessTyping, KilledWhileTypingItLeavesNoKeyDown) {
  Terminal terminal;
  FocusAsTheUser(terminal.window());
  Holder holder(GetParam(), {"type", "20000", "1"});
  ASSERT_TRUE(holder.Loaded());
  ASSERT_TRUE(holder.Said("T"));
  ASSERT_TRUE(PumpUntil([&] { return terminal.Contents().size() >= 100; }));
  holder.Signal(SIGKILL);
  holder.Wait();
  // What the server had taken from the holder before it died is still played.
  std::size_t before = terminal.Contents().size();
  PumpUntil(
      [&] {
        PumpUntil([] { return false; }, 200ms);
        const std::size_t now = terminal.Contents().size();
        return std::exchange(before, now) == now;
      },
      10s);
  EXPECT_TRUE(
      PumpUntil([] { return static_cast<bool>(platform::x11::testing::KeyboardIsClear()); }, 2s))
      << platform::x11::testing::KeyboardIsClear().message();
  // Typing stopped with the holder; the user's keys arrive as typed (no Shift left down).
  before = terminal.Contents().size();
  RunProgram({"xdotool", "type", "end"});
  EXPECT_TRUE(PumpUntil([&] { return terminal.Contents().size() >= before + 3; }));
  const std::string contents = terminal.Contents();
  EXPECT_EQ(contents.substr(contents.size() - 3), "end");
}

TEST_P(OtherProcess, StoppedOrEndedItLeavesTheKeyboardWorking) {
  Terminal terminal;
  FocusAsTheUser(terminal.window());
  Holder holder(GetParam());
  ASSERT_TRUE(holder.Loaded());

  holder.Signal(SIGTSTP);  // Ctrl+Z in the terminal that started it
  int status = 0;
  ASSERT_EQ(waitpid(holder.pid(), &status, WUNTRACED), holder.pid());
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_EQ(Type(terminal, "s", "s"), "s") << "a stopped holder keeps no grab";

  holder.Signal(SIGCONT);
  PumpUntil([] { return false; }, 300ms);
  EXPECT_EQ(Type(terminal, "c", "sc"), "sc");
  EXPECT_TRUE(holder.Said("K 0043")) << "watching the keys again once continued";

  holder.Signal(SIGTERM);
  EXPECT_EQ(holder.Wait(), 0) << "the program's own end";
  EXPECT_EQ(Type(terminal, "e", "sce"), "sce");
}

TEST_P(OtherProcess, WhileItHoldsTheLibraryASecondCopyFindsItTaken) {
  auto holder = std::make_unique<Holder>(GetParam());
  ASSERT_TRUE(holder->Loaded());
  for (const Road& road : AllRoads()) {
    SCOPED_TRACE(road.name);
    Holder second(road);
    // Its desktop takes a while to open: every key it would grab is the holder's.
    EXPECT_TRUE(second.Said("R -1", 30s));
    EXPECT_EQ(second.Wait(), 1);
  }
  {
    // This process, as a copy of the program on the same display.
    ASSERT_EQ(platform::InstallChosenDesktop().BackendName(), "x11");
    MainProgram copy(GetParam(), kProgramFolder);
    EXPECT_EQ(copy.Start(), -1);
  }
  platform::InstallDesktop(nullptr);

  holder->Signal(SIGKILL);  // the lock goes with the process, crashed or not
  holder->Wait();
  holder.reset();
  Holder next(GetParam());
  EXPECT_TRUE(next.Loaded());
}

INSTANTIATE_TEST_SUITE_P(Roads, OtherProcess, ::testing::ValuesIn(AllRoads()), RoadName);
INSTANTIATE_TEST_SUITE_P(Roads, OtherProcessTyping, ::testing::ValuesIn(AllRoads()), RoadName);

}  // namespace
}  // namespace e2e
