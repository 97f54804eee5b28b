// Loading, taking and giving back the library; the simple exports; the desktop lock that
// keeps a second running copy out.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/dll32/hook_test_fixture.h"

namespace hook_library_test {
namespace {

using hook_library::FSM_QUIET;
using hook_library::UM_HOOKKEY;
using platform::HWND;

using HookSetupTest = HookLibraryTest;

TEST_P(HookSetupTest, AFreshLibraryStartsFromItsInitialState) {
  EXPECT_EQ(library().GetFSMState(), 0);
  EXPECT_EQ(library().GetHotKey(), 0x5C);
  EXPECT_EQ(library().GetJammedKey(), 0);
  EXPECT_EQ(library().GetCallingHwnd(), platform::kNoWindow);
  std::uint32_t all = 1, typing = 1;
  library().GetKeyCount(all, typing);
  EXPECT_EQ(all, 0u);
  EXPECT_EQ(typing, 0u);
  // Nothing works before InitHooksDll.
  EXPECT_EQ(library().InstallKeyboardFilter(true), -1);
  EXPECT_EQ(library().InstallPlayBackFunc(true), -1);
  EXPECT_EQ(library().InstallPlayBackFunc(false), -1);
  EXPECT_FALSE(platform::HasHooks(platform::WH_KEYBOARD));
}

TEST_P(HookSetupTest, InitHooksDllTakesTheLibraryOnce) {
  EXPECT_EQ(library().InitHooksDll(main()), 0);
  EXPECT_EQ(library().GetFSMState(), FSM_QUIET);
  SilentWindow other_stub;
  platform::OwnWindow other(other_stub);
  EXPECT_EQ(library().InitHooksDll(other.handle()), -1);
  // The first window keeps the library: a second UninstallHooksDll by another window is
  // ignored, and the reports still go to the first.
  library().UninstallHooksDll(other.handle());
  EXPECT_EQ(library().InitHooksDll(other.handle()), -1);
  ASSERT_EQ(library().InstallKeyboardFilter(true), 0);
  library().SetFSMState(hook_library::FSM_LISTEN);
  desktop().UserPress('A');
  EXPECT_EQ(main_stub_.Of(UM_HOOKKEY).size(), 2u);
  // Given back, it can be taken again.
  library().InstallKeyboardFilter(false);
  library().UninstallHooksDll(main());
  EXPECT_EQ(library().InitHooksDll(main()), 0);
}

TEST_P(HookSetupTest, TheStateIsASignedByte) {
  StartLikeTheProgram();
  struct Case {
    std::uint8_t set;
    int got;
  };
  for (const Case c : {Case{1, 1}, Case{3, 3}, Case{8, 8}, Case{0x7F, 127}, Case{0x80, -128},
                       Case{0xFE, -2}, Case{0xFF, -1}, Case{0, 0}}) {
    library().SetFSMState(c.set);
    EXPECT_EQ(library().GetFSMState(), c.got) << int(c.set);
  }
}

TEST_P(HookSetupTest, StoredValuesComeBack) {
  StartLikeTheProgram();
  library().SetHotKey(0x79);
  EXPECT_EQ(library().GetHotKey(), 0x79);
  library().SetJammedKey(0x2041);
  EXPECT_EQ(library().GetJammedKey(), 0x2041);
  library().SetFSMState(FSM_QUIET);
  desktop().UserPress('A');
  std::uint32_t all = 0, typing = 0;
  library().GetKeyCount(all, typing);
  EXPECT_EQ(all, 2u);
  library().ResetKeyCount();
  library().GetKeyCount(all, typing);
  EXPECT_EQ(all, 0u);
  EXPECT_EQ(typing, 0u);
}

TEST_P(HookSetupTest, OnePairOfHooksHoweverOftenTheFilterIsTurnedOn) {
  StartLikeTheProgram();
  EXPECT_TRUE(platform::HasHooks(platform::WH_KEYBOARD));
  EXPECT_TRUE(platform::HasHooks(platform::WH_GETMESSAGE));
  EXPECT_EQ(library().InstallKeyboardFilter(true), 0);
  desktop().UserPress('A');
  std::uint32_t all = 0, typing = 0;
  library().GetKeyCount(all, typing);
  EXPECT_EQ(all, 2u) << "each event counted once";
  EXPECT_EQ(library().InstallKeyboardFilter(false), 0);
  EXPECT_FALSE(platform::HasHooks(platform::WH_KEYBOARD));
  EXPECT_FALSE(platform::HasHooks(platform::WH_GETMESSAGE));
  EXPECT_EQ(library().InstallKeyboardFilter(false), 0);
}

TEST_P(HookSetupTest, UnloadingTakesTheHooksAlong) {
  StartLikeTheProgram();
  library_.reset();
  EXPECT_FALSE(platform::HasHooks(platform::WH_KEYBOARD));
  EXPECT_FALSE(platform::HasHooks(platform::WH_GETMESSAGE));
  desktop().UserPress('A');  // no hook into unloaded code
  EXPECT_EQ(desktop().window(target_).text(), "a");
  library_ = std::make_unique<HookLibraryUnderTest>(GetParam());
  EXPECT_EQ(library().GetFSMState(), 0) << "no state survives an unload";
  EXPECT_EQ(library().InitHooksDll(main()), 0) << "the lock went with the unload";
}

TEST_P(HookSetupTest, TheOtherBuildFindsTheDesktopTaken) {
  StartLikeTheProgram();
  HookLibraryUnderTest other(GetParam() == Build::k16 ? Build::k32 : Build::k16);
  EXPECT_EQ(other.InitHooksDll(main()), -1);
  library().UninstallHooksDll(main());
  EXPECT_EQ(other.InitHooksDll(main()), 0);
  other.UninstallHooksDll(main());
}

TEST_P(HookSetupTest, EachDesktopHasItsOwnLock) {
  StartLikeTheProgram();
  HookLibraryUnderTest other(GetParam() == Build::k16 ? Build::k32 : Build::k16);
  desktop().SetDesktopName(desktop().DesktopName() + "-second");
  EXPECT_EQ(other.InitHooksDll(main()), 0);
  other.UninstallHooksDll(main());
}

// A second process finds the library taken while the first holds it, and free once the
// first has died without giving it back.
TEST_P(HookSetupTest, AnotherProcessGetsMinusOneUntilTheHolderDies) {
  int to_child[2];
  int to_parent[2];
  ASSERT_EQ(::pipe(to_child), 0);
  ASSERT_EQ(::pipe(to_parent), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const char taken = library().InitHooksDll(main()) == 0 ? 'y' : 'n';
    (void)!::write(to_parent[1], &taken, 1);
    char go = 0;
    (void)!::read(to_child[0], &go, 1);
    ::raise(SIGKILL);  // a crash: nothing is given back
  }
  char taken = 0;
  ASSERT_EQ(::read(to_parent[0], &taken, 1), 1);
  EXPECT_EQ(taken, 'y');
  EXPECT_EQ(library().InitHooksDll(main()), -1);
  const char go = 'x';
  ASSERT_EQ(::write(to_child[1], &go, 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(library().InitHooksDll(main()), 0);
  for (const int fd : {to_child[0], to_child[1], to_parent[0], to_parent[1]}) ::close(fd);
}

QM_FOR_BOTH_BUILDS(HookSetupTest);

}  // namespace
}  // namespace hook_library_test
