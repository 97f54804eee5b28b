// The installer's tests: the ZIP control and the setup program's reading of SETUP.CFG on
// their own, its windows on Qt's offscreen platform, all on a fresh simulated desktop.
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
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::AddGlobalTestEnvironment(new SimDesktopEnvironment);
  return RUN_ALL_TESTS();
}
