// Every key the user presses (xdotool stands for the user's hands) passes through the
// keyboard hooks: a swallowed key never reaches the target, a passed one does, and a key
// the program does not answer in time goes through.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/desktop.h"
#include "platform/hooks.h"
#include "platform/messages.h"
#include "tests/x11/x11_test_support.h"

namespace platform::x11::testing {
namespace {

using X11Grab = X11DesktopTest;

struct SeenKey {
  WPARAM vk;
  LPARAM data;
};

// What the hooks of these tests saw, from the key watcher's thread.
class SeenKeys {
 public:
  void Add(WPARAM vk, LPARAM data) {
    std::lock_guard lock(mutex_);
    keys_.push_back({vk, data});
  }
  std::vector<SeenKey> Of(WPARAM vk) {
    std::lock_guard lock(mutex_);
    std::vector<SeenKey> found;
    for (const SeenKey& key : keys_) {
      if (key.vk == vk) found.push_back(key);
    }
    return found;
  }

 private:
  std::mutex mutex_;
  std::vector<SeenKey> keys_;
};

SeenKeys seen;

LRESULT Recorder(int code, WPARAM vk, LPARAM data) {
  seen.Add(vk, data);
  return CallNextHookEx(0, code, vk, data);
}

LRESULT SwallowQ(int code, WPARAM vk, LPARAM data) {
  if (vk == 'Q') {
    seen.Add(vk, data);
    return 1;
  }
  return CallNextHookEx(0, code, vk, data);
}

TEST_F(X11Grab, AKeyPressedReachesTheHooksDownAndUp) {
  const ScopedHook hook(WH_KEYBOARD, Recorder);
  RunProgram({"xdotool", "key", "F5"});
  ASSERT_TRUE(PumpUntil([] { return seen.Of(VK_F1 + 4).size() >= 2; }));
  const std::vector<SeenKey> keys = seen.Of(VK_F1 + 4);
  const auto down = static_cast<std::uint32_t>(keys[0].data);
  const auto up = static_cast<std::uint32_t>(keys[1].data);
  EXPECT_EQ(down & kKeyDataRelease, 0u);
  EXPECT_EQ(down & kKeyDataWasDown, 0u);
  EXPECT_EQ((down >> 16) & 0xFF, 0x3Fu) << "the scan code of F5";
  EXPECT_EQ(down & 0xFFFF, 1u) << "a repeat count of 1";
  EXPECT_EQ(up & (kKeyDataRelease | kKeyDataWasDown), kKeyDataRelease | kKeyDataWasDown);
}

TEST_F(X11Grab, ShiftIsSeenInTheKeyState) {
  static std::atomic<bool> shift_held_at_a{false};
  const ScopedHook hook(WH_KEYBOARD, [](int code, WPARAM vk, LPARAM data) -> LRESULT {
    if (vk == 'A' && (data & kKeyDataRelease) == 0) shift_held_at_a = GetKeyState(VK_SHIFT) < 0;
    return CallNextHookEx(0, code, vk, data);
  });
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  RunProgram({"xdotool", "key", "shift+a"});
  EXPECT_EQ(terminal.WaitFor("A"), "A");
  EXPECT_TRUE(shift_held_at_a);
}

TEST_F(X11Grab, ASwallowedKeyNeverReachesTheTargetAPassedOneDoes) {
  const ScopedHook hook(WH_KEYBOARD, SwallowQ);
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  RunProgram({"xdotool", "type", "--delay", "20", "aqbqc"});
  EXPECT_EQ(terminal.WaitFor("abc"), "abc");
  // The release of a swallowed key comes through the grab, and the hooks hear of it too.
  const std::vector<SeenKey> q = seen.Of('Q');
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(q[1].data & kKeyDataRelease, kKeyDataRelease);
  EXPECT_EQ(q[3].data & kKeyDataRelease, kKeyDataRelease);
}

// The main window of these tests: it swallows every key it is asked about.
struct SwallowingWindow : WindowProcedure {
  LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return 1; }
};
std::atomic<HWND> main_window{kNoWindow};
constexpr unsigned kAnswerTime = 200;

LRESULT AskTheMainWindow(int code, WPARAM vk, LPARAM data) {
  if (vk >= 'A' && vk <= 'Z') {
    const std::optional<LRESULT> answer =
        SendMessageTimeout(main_window, WM_USER + 100, vk, data, kAnswerTime);
    if (answer && *answer == 1) return 1;
  }
  return CallNextHookEx(0, code, vk, data);
}

TEST_F(X11Grab, AKeyTheProgramDoesNotAnswerInTimeGoesThrough) {
  SwallowingWindow procedure;
  const OwnWindow window(procedure);
  main_window = window.handle();
  const ScopedHook hook(WH_KEYBOARD, AskTheMainWindow);
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  // The main thread is busy: it takes no messages while the key is typed.
  Program user({"xdotool", "type", "x"});
  std::string typed;
  for (int i = 0; i < 2000 && typed.empty(); ++i) {
    std::this_thread::sleep_for(5ms);
    typed = terminal.Contents();
  }
  EXPECT_EQ(typed, "x");
  user.Wait();
  // Answering in time, the main window swallows the key.
  Program swallowed({"xdotool", "type", "y"});
  EXPECT_FALSE(PumpUntil([&] { return terminal.Contents().size() > 1; }, 1s));
  EXPECT_EQ(terminal.Contents(), "x");
}

TEST(X11GrabRefused, AKeyAnotherClientHoldsIsWatchedNotSwallowedAndSaidSoOnce) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X display";
  const ForeignKeyGrab other(XK_F8);
  const InstalledX11Desktop desktop;
  // The keys are grabbed once a keyboard hook wants them; that another client holds some
  // is nothing a user can act on, so nothing is said of it then.
  ::testing::internal::CaptureStderr();
  const ScopedHook hook(WH_KEYBOARD, [](int code, WPARAM vk, LPARAM data) -> LRESULT {
    seen.Add(vk, data);
    return vk == VK_F1 + 7 ? 1 : CallNextHookEx(0, code, vk, data);
  });
  RunProgram({"xdotool", "key", "F9"});
  EXPECT_TRUE(PumpUntil([] { return seen.Of(VK_F1 + 8).size() >= 2; }))
      << "other keys are grabbed as ever";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // The hooks want F8, which the other client holds: the user is told, in plain words.
  ::testing::internal::CaptureStderr();
  RunProgram({"xdotool", "key", "F8"});
  EXPECT_TRUE(PumpUntil([] { return seen.Of(VK_F1 + 7).size() >= 2; }))
      << "the hooks see its press and its release";
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("The key F8 is taken by another program"), std::string::npos) << said;
  // Once: not at the next press, nor when grabbing again after a burst.
  ::testing::internal::CaptureStderr();
  RunProgram({"xdotool", "key", "F8"});
  EXPECT_TRUE(PumpUntil([] { return seen.Of(VK_F1 + 7).size() >= 4; }));
  keybd_event('A', 0, 0, 0);
  keybd_event('A', 0, KEYEVENTF_KEYUP, 0);
  PumpUntil([] { return false; }, 1s);
  RunProgram({"xdotool", "key", "F8"});
  EXPECT_TRUE(PumpUntil([] { return seen.Of(VK_F1 + 7).size() >= 6; }));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "said once";
}

// What the grab found is what the desktop answers when the program asks whether a key it
// wants is another client's: the key with exactly the modifiers that client holds, whatever
// the lock keys.
TEST(X11GrabRefused, TheDesktopTellsWhichKeysAnotherClientHolds) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X display";
  // X's modifier masks (its header's None would clash with the test framework's).
  constexpr unsigned kLockMask = 1u << 1;
  constexpr unsigned kControlMask = 1u << 2;
  const ForeignKeyGrab other(XK_F7, kControlMask);
  const ForeignKeyGrab other_with_caps_lock(XK_F5, kLockMask);
  const InstalledX11Desktop desktop;
  const ScopedHook hook(WH_KEYBOARD, [](int code, WPARAM vk, LPARAM data) -> LRESULT {
    return CallNextHookEx(0, code, vk, data);
  });
  struct Case {
    int vk;
    KeyModifiers modifiers;
    bool held;
  };
  const Case cases[] = {
      {VK_F1 + 6, {.ctrl = true}, true},
      {VK_F1 + 6, {}, false},
      {VK_F1 + 6, {.shift = true, .ctrl = true}, false},
      {VK_F1 + 6, {.alt = true}, false},
      {VK_F1 + 5, {.ctrl = true}, false},
      {VK_F1 + 4, {}, true},
      {VK_F10, {}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyHeldElsewhere(static_cast<std::uint8_t>(c.vk), c.modifiers), c.held)
        << "vk " << c.vk << " shift " << c.modifiers.shift << " ctrl " << c.modifiers.ctrl
        << " alt " << c.modifiers.alt;
  }
}

}  // namespace
}  // namespace platform::x11::testing
