// Every unit test runs on a fresh simulated desktop.
#include <gtest/gtest.h>

#include "platform/sim/sim_desktop.h"

namespace {

class SimDesktopEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { platform::sim::InstallSimDesktop(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new SimDesktopEnvironment);
  return RUN_ALL_TESTS();
}
