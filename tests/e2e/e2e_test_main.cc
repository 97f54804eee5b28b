// The end-to-end tests of the keyboard road. Each installs the desktop the program would
// choose on the display of its X server; without a display they are skipped.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
