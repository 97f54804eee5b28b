// Texts typed with keybd_event into a real terminal arrive byte for byte: every printable
// character of Windows-1252 (those the keyboard lacks through Alt+NumPad and spare
// keycodes), CR LF line ends, the paste keystroke; the keys of a keyboard typed meanwhile come
// after the text.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/hooks.h"
#include "platform/text_encoding.h"
#include "tests/x11/x11_hands.h"
#include "tests/x11/x11_test_support.h"

namespace platform::x11::testing {
namespace {

using X11Typing = X11DesktopTest;

TEST_F(X11Typing, EveryPrintableCharacterArrivesByteExact) {
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  const std::string text = EveryPrintableCharacter();
  TypeLikeTheEngine(text);
  EXPECT_EQ(terminal.WaitFor(AsTerminalReceivesIt(text)), AsTerminalReceivesIt(text));
}

TEST_F(X11Typing, CharactersTheKeyboardLacksSurviveRepetition) {
  // The text that garbles with a single rebound keycode: each character its own place.
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  std::string text;
  for (int i = 0; i < 20; ++i)
    text +=
        "Gr\xFC\xDF"
        "e aus K\xF6ln \x80 5 \xA9\xAE\r\n";
  TypeLikeTheEngine(text);
  // A second text while the first one's spare keycodes are still bound.
  TypeLikeTheEngine("\xE9t\xE9 \x9C\x8C\r\n");
  const std::string expected = AsTerminalReceivesIt(text + "\xE9t\xE9 \x9C\x8C\r\n");
  EXPECT_EQ(terminal.WaitFor(expected), expected);
}

TEST_F(X11Typing, LineEndsAndKeysOfKeyEscapes) {
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  TypeLikeTheEngine("one\r\ntwo\rthree\nfour\r\n");
  for (const int vk : {VK_TAB, VK_BACK}) {
    keybd_event(static_cast<std::uint8_t>(vk), 0, 0, 0);
    keybd_event(static_cast<std::uint8_t>(vk), 0, KEYEVENTF_KEYUP, 0);
  }
  const std::string typed = terminal.WaitFor("one\rtwo\rthreefour\r\t?");
  ASSERT_EQ(typed.size(), 20u) << typed;
  EXPECT_EQ(typed.substr(0, 19), "one\rtwo\rthreefour\r\t");
  // A raw terminal keeps what Backspace sends: DEL or ^H, as xterm is set up.
  EXPECT_TRUE(typed[19] == '\x7F' || typed[19] == '\b') << int{typed[19]};
}

TEST_F(X11Typing, AKeyHeldAcrossAPauseStaysHeld) {
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  keybd_event(VK_SHIFT, 0, 0, 0);
  // The program does something else for a while (fetches the clipboard, say).
  PumpUntil([] { return false; }, 200ms);
  TypeLikeTheEngine("x");
  keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
  TypeLikeTheEngine("y");
  EXPECT_EQ(terminal.WaitFor("Xy"), "Xy");
}

TEST_F(X11Typing, AKeyAnotherClientHoldsIsTypedToo) {
  // The user's Enter that chose the text may not be let go yet when the text's Enter comes.
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  const std::unique_ptr<Hands> hands = Hands::Open(Hands::Keyboard::kXTest);
  ASSERT_TRUE(hands);
  ASSERT_TRUE(hands->Key(XK_Return, true));
  TypeLikeTheEngine("a\rb\r");
  EXPECT_EQ(terminal.WaitFor("\ra\rb\r"), "\ra\rb\r");
  EXPECT_TRUE(hands->Key(XK_Return, false));
}

TEST_F(X11Typing, AKeyboardsKeysTypedDuringABurstComeAfterIt) {
  const std::unique_ptr<Hands> hands = Hands::Open(Hands::Keyboard::kServers);
  if (!hands) GTEST_SKIP() << "no keyboard of the server's";
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  // A burst kept open by a digit every 10 ms, the user's letters typed on the keyboard
  // meanwhile (its keys come whoever has grabbed the server, as a real keyboard's do).
  bool typed = false;
  std::thread user([&] {
    std::this_thread::sleep_for(50ms);
    typed = hands->Type("abc", 20ms);
  });
  std::string digits;
  for (int i = 0; i < 30; ++i) {
    digits += static_cast<char>('0' + i % 10);
    TypeLikeTheEngine(digits.substr(digits.size() - 1));
    PumpUntil([] { return false; }, 10ms);
  }
  user.join();
  EXPECT_TRUE(typed);
  EXPECT_EQ(terminal.WaitFor(digits + "abc"), digits + "abc");
}

TEST_F(X11Typing, HooksSeeInjectedKeysFirstAndCanSwallowThem) {
  static std::atomic<int> seen_downs{0};
  seen_downs = 0;
  const ScopedHook hook(WH_KEYBOARD, [](int code, WPARAM vk, LPARAM data) -> LRESULT {
    if ((data & kKeyDataRelease) == 0) ++seen_downs;
    if (vk == 'B') return 1;
    return CallNextHookEx(0, code, vk, data);
  });
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  TypeLikeTheEngine("abc");
  EXPECT_EQ(seen_downs, 3) << "seen at once, before they are played";
  EXPECT_EQ(terminal.WaitFor("ac"), "ac");
}

TEST_F(X11Typing, AKeyLeftDownIsLetGoOnceTheProgramHasNotComeBack) {
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  keybd_event(VK_SHIFT, 0, 0, 0);
  keybd_event('A', 0, 0, 0);
  EXPECT_EQ(terminal.WaitFor("A"), "A");
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0x8000) << "held across a pause";
  EXPECT_TRUE(PumpUntil([] { return static_cast<bool>(KeyboardIsClear()); }, 3s));
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
  EXPECT_EQ(GetAsyncKeyState('A') & 0x8000, 0);
}

}  // namespace
}  // namespace platform::x11::testing
