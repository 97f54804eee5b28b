// The window tests run on Qt's offscreen platform, each on a fresh simulated desktop.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/sim/sim_desktop.h"

namespace {

class SimDesktopEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { platform::sim::InstallSimDesktop(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // No test may depend on a display, or show windows on one.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::AddGlobalTestEnvironment(new SimDesktopEnvironment);
  return RUN_ALL_TESTS();
}
