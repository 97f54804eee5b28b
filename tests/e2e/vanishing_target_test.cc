// A target window that vanishes on a real X server (its xterm killed while a text is typed
// into it, or after the hot key was released in it) ends nothing: typing ends, no key is left
// down, and the program types the next text into another terminal as before.
#include <gtest/gtest.h>

#include "dll32/hook_messages.h"
#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

// Long enough to be typed for a while after the first bytes have arrived.
std::string LongText() {
  std::string text;
  while (text.size() < 6000) text += "The quick brown fox jumps over the lazy dog.\r\n";
  return text;
}

// The X server cuts the terminal's connection: its windows go at once.
void KillTheClientOf(platform::HWND window) {
  RunProgram({"xdotool", "windowkill", std::to_string(window)});
}

class VanishingTarget : public X11Road {
 protected:
  // The program still types: a fresh terminal gets the next text whole.
  void ExpectTheNextTextArrives() {
    Terminal next;
    ASSERT_TRUE(FocusOn(next.window()));
    program_->Listen();
    program_->TypeIt("still typing\r\n", next.window());
    ExpectTypingEndedListening();
    EXPECT_EQ(next.WaitFor("still typing\r"), "still typing\r");
  }
};

TEST_P(VanishingTarget, KilledWhileTypedIntoItEndsNothing) {
  auto terminal = std::make_unique<Terminal>();
  MainProgram& program = ListeningIn(terminal->window());
  program.TypeIt(LongText(), terminal->window());
  ASSERT_TRUE(PumpUntil([&] {
    program.TypingTick();
    return terminal->Contents().size() >= 100;
  }));
  KillTheClientOf(terminal->window());
  ExpectTypingEndedListening();
  terminal.reset();
  ExpectTheNextTextArrives();
}

TEST_P(VanishingTarget, KilledAfterTheHotKeyWasReleasedInItEndsNothing) {
  auto terminal = std::make_unique<Terminal>();
  const platform::HWND target = PressTheHotKeyIn(terminal->window());
  KillTheClientOf(target);
  PumpUntil([&] { return !platform::x11::testing::IsTopLevelWindow(target); });
  program_->TypeIt("lost\r\n", target);
  platform::SetFocus(target);
  EXPECT_TRUE(program_->WaitForTheEndOfTyping());
  EXPECT_TRUE(PumpUntil([] { return static_cast<bool>(NoKeyIsDown()); }, 2s));
  terminal.reset();
  // The next hot key names the next window.
  Terminal next;
  ASSERT_EQ(PressTheHotKeyIn(next.window()), next.window());
  program_->TypeIt("found\r\n", next.window());
  ExpectTypingEndedListening();
  EXPECT_EQ(next.WaitFor("found\r"), "found\r");
}

INSTANTIATE_TEST_SUITE_P(Roads, VanishingTarget, ::testing::ValuesIn(AllRoads()), RoadName);

}  // namespace
}  // namespace e2e
