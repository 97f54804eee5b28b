// The desktop follows the live keymap: another layout gives other VkKeyScan answers and
// its AltGr characters are typed with Ctrl+Alt; spare keycodes are emptied again once a
// text has drained.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/keyboard_layout.h"
#include "tests/x11/x11_test_support.h"

namespace platform::x11::testing {
namespace {

class X11LiveKeymap : public X11DesktopTest {
 protected:
  void TearDown() override {
    RunProgram({"setxkbmap", "-layout", "us"});
    PumpUntil([] { return VkKeyScan('@') == 0x132; });
    X11DesktopTest::TearDown();
  }
};

TEST_F(X11LiveKeymap, AnotherLayoutTypesItsAltGrCharacters) {
  RunProgram({"setxkbmap", "-layout", "de"});
  ASSERT_TRUE(PumpUntil([] { return VkKeyScan('@') == 0x651; })) << "AltGr+Q on a German layout";
  EXPECT_EQ(VkKeyScan('z'), 'Z');
  EXPECT_EQ(VkKeyScan('\xFC') & 0xFF00, 0) << "u umlaut has a key of its own";
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  const std::string text =
      "@\x80{[]}\\|~ Gr\xFC\xDF"
      "e \xA9 yz";
  TypeLikeTheEngine(text);
  EXPECT_EQ(terminal.WaitFor(AsTerminalReceivesIt(text)), AsTerminalReceivesIt(text));
}

TEST_F(X11LiveKeymap, SpareKeycodesAreEmptiedAfterTheTextHasDrained) {
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  ASSERT_FALSE(KeymapHas(XK_copyright));
  TypeLikeTheEngine("\xA9");
  EXPECT_EQ(terminal.WaitFor("©"), "©");
  EXPECT_TRUE(KeymapHas(XK_copyright)) << "still bound while the text may be read";
  EXPECT_TRUE(PumpUntil([] { return !KeymapHas(XK_copyright); }, 10s));
  EXPECT_EQ(VkKeyScan('\xA9'), -1) << "never offered as a key of the layout";
}

}  // namespace
}  // namespace platform::x11::testing
