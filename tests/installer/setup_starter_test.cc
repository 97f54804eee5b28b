/*
 * Shows the starter window on a simulated desktop and checks that its start function runs once,
 * that a failed start gives one error box and one beep, and that the window closes in both cases.
 * The fixture makes a temporary folder the current one, because the archive is started from there,
 * and a hook collects the error boxes. Each test builds a window around a start function, runs the
 * event loop until Closed arrives, and then looks at the boxes, beeps or files.
 */
#include "installer/setup_starter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/desktop.h"
#include "platform/sim/sim_desktop.h"
#include "tests/temporary_folder.h"

namespace installer {
namespace {

using testing_support::TemporaryFolder;

class SetupStarterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop_ = &platform::sim::InstallSimDesktop();
    saved_folder_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    platform::UserInterfaceHooks hooks;
    hooks.message_box = [this](std::string_view text, std::string_view caption,
                               platform::UINT type) {
      boxes_.push_back(std::string(caption) + ": " + std::string(text));
      EXPECT_EQ(type, platform::MB_OK);
      // Runs before the hook returns, so to the window the box is still open. Tests that set
      // nothing leave the function empty, and calling an empty std::function would throw.
      if (while_box_open_) while_box_open_();
      return 1;
    };
    platform::SetUserInterfaceHooks(std::move(hooks));
  }
  void TearDown() override {
    // The old hook holds a pointer to this fixture, which is destroyed soon after.
    platform::SetUserInterfaceHooks({});
    std::filesystem::current_path(saved_folder_);
  }

  // Shows the window and runs the event loop until it has closed.
  bool RunUntilClosed(TStarterWindow& window) {
    bool closed = false;
    QObject::connect(&window, &TStarterWindow::Closed, [&closed] { closed = true; });
    window.resize(640, 480);
    window.show();
    // At most 200 waits of 10 ms, so a window that stays open gives false after some two seconds
    // instead of hanging the test.
    for (int i = 0; i < 200 && !closed; ++i) QTest::qWait(10);
    return closed;
  }

  TemporaryFolder folder_;
  platform::sim::SimDesktop* desktop_ = nullptr;
  std::vector<std::string> boxes_;
  std::function<void()> while_box_open_;
  std::filesystem::path saved_folder_;
};

TEST_F(SetupStarterTest, StartsTheArchiveOfTheCurrentFolderByItsVeryName) {
  // The '$' of the name is no shell variable: the file of exactly that name runs.
  folder_.Write("$QMPRSET.EXE", "#!/bin/sh\necho started > \"$(dirname \"$0\")/STARTED\"\n");
  ASSERT_EQ(::chmod(folder_.File("$QMPRSET.EXE").c_str(), 0755), 0);
  TStarterWindow window([] { return StartFromCurrentFolder(kSetupArchive); });
  EXPECT_TRUE(RunUntilClosed(window));
  EXPECT_TRUE(window.ArchiveStarted());
  EXPECT_TRUE(boxes_.empty());
  // The started program runs on its own, so its file can appear after the window has closed.
  for (int i = 0; i < 200 && !std::filesystem::exists(folder_.File("STARTED")); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(folder_.Read("STARTED"), "started\n");
}

TEST_F(SetupStarterTest, AnArchiveThatCannotBeStartedIsReportedAndTheWindowCloses) {
  const struct {
    const char* name;
    const char* contents;  // nullptr: no file
    mode_t mode;
  } cases[] = {
      {"missing", nullptr, 0},
      {"not executable", "#!/bin/sh\n", 0644},
      {"not a program", "just text", 0755},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away the file of the previous case; removing a missing file is no error.
    std::filesystem::remove(folder_.File("$QMPRSET.EXE"));
    if (c.contents != nullptr) {
      folder_.Write("$QMPRSET.EXE", c.contents);
      ::chmod(folder_.File("$QMPRSET.EXE").c_str(), c.mode);
    }
    boxes_.clear();
    desktop_->ClearBeeps();
    TStarterWindow window([] { return StartFromCurrentFolder(kSetupArchive); });
    EXPECT_TRUE(RunUntilClosed(window));
    EXPECT_EQ(boxes_, (std::vector<std::string>{"SETUP Error: Error loading $QMPRSET.EXE"}));
    EXPECT_EQ(desktop_->beeps(), (std::vector<platform::UINT>{0}));
  }
}

TEST_F(SetupStarterTest, ARepaintWhileTheErrorBoxIsOpenDoesNotStartTheArchiveAgain) {
  int starts = 0;
  TStarterWindow window([&starts] {
    ++starts;
    return false;
  });
  // repaint() paints at once, inside the hook. A start made by every paint would come here a
  // second time and leave starts at 2.
  while_box_open_ = [&window] { window.repaint(); };
  EXPECT_TRUE(RunUntilClosed(window));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(boxes_.size(), 1u);
}

}  // namespace
}  // namespace installer
