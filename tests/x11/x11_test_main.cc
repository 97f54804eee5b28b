// The X11 backend's tests. Those of its pure parts need nothing; the others install an X11
// desktop of their own (x11_test_support.h) on the display of their X server.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
