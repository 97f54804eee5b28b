// The lock one process per user and desktop holds.
#include "platform/desktop_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace platform {
namespace {

// Points the runtime folder at a folder of the test's own, and back afterwards.
class DesktopLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qm-lock-test-XXXXXX";
    // mkdtemp writes the folder's name over the X's, which is why the pattern is a writable array.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    const char* previous = std::getenv("XDG_RUNTIME_DIR");
    had_previous_ = previous != nullptr;
    // Copied now, because the setenv below may invalidate the pointer getenv gave.
    if (had_previous_) previous_ = previous;
    ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    // A variable that was not set is removed again, not left as an empty one; had_previous_ keeps
    // the two cases apart.
    if (had_previous_) {
      ::setenv("XDG_RUNTIME_DIR", previous_.c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
    std::filesystem::remove_all(folder_);
  }
  std::string folder_;
  std::string previous_;
  bool had_previous_ = false;
};

TEST_F(DesktopLockTest, OneHolderAtATime) {
  std::optional<DesktopLock> first = DesktopLock::TryAcquire(":0");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->path(), folder_ + "/hooks-:0.lock");
  EXPECT_FALSE(DesktopLock::TryAcquire(":0").has_value());
  EXPECT_TRUE(DesktopLock::TryAcquire(":1").has_value()) << "another desktop";
  // Destroying the holder gives the lock back, so the same desktop can be locked again without the
  // process ending.
  first.reset();
  EXPECT_TRUE(DesktopLock::TryAcquire(":0").has_value());
}

TEST_F(DesktopLockTest, MovingKeepsTheLock) {
  std::optional<DesktopLock> first = DesktopLock::TryAcquire(":0");
  ASSERT_TRUE(first.has_value());
  DesktopLock moved = std::move(*first);
  // Destroys the moved-from object, which must not release the lock that moved now holds.
  first.reset();
  EXPECT_FALSE(DesktopLock::TryAcquire(":0").has_value());
}

// The slashes become underscores, so a name with "/../" in it cannot lead out of the runtime
// folder; dots and colons stay. An empty name becomes "default", and a name of 500 characters is
// cut to 100.
TEST_F(DesktopLockTest, TheDesktopNameBecomesAPlainFileName) {
  EXPECT_EQ(DesktopLockPath("host/../x:10.0"), folder_ + "/hooks-host_.._x:10.0.lock");
  EXPECT_EQ(DesktopLockPath(""), folder_ + "/hooks-default.lock");
  EXPECT_EQ(DesktopLockPath(std::string(500, 'a')).size(), (folder_ + "/hooks-.lock").size() + 100);
}

TEST_F(DesktopLockTest, TheLockEndsWithTheProcessThatHeldIt) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports one byte and then waits for its end. It leaves by a signal or _exit, so it
  // never runs on into the rest of the tests.
  if (child == 0) {
    std::optional<DesktopLock> lock = DesktopLock::TryAcquire(":5");
    const char held = lock ? 'y' : 'n';
    (void)!::write(ready[1], &held, 1);
    ::pause();  // until killed
    ::_exit(0);
  }
  char held = 0;
  // Blocks until the child has tried for the lock, so no waiting time has to be guessed.
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  EXPECT_FALSE(DesktopLock::TryAcquire(":5").has_value());
  ::kill(child, SIGKILL);
  int status = 0;
  // kill only sends the signal. Once waitpid has returned, the child has ended and its files are
  // closed, so the lock must be free.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(DesktopLock::TryAcquire(":5").has_value());
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace platform
