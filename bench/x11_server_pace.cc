#include "bench/x11_server_pace.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "platform/x11/x11_connection.h"
#include "tests/x11/x11_programs.h"

namespace x11_bench {
namespace {

using Clock = std::chrono::steady_clock;
using platform::x11::testing::RunProgram;
using platform::x11::testing::Terminal;

struct KeyOfCharacter {
  KeyCode keycode = 0;
  bool shift = false;
};

// Waits until the terminal holds at least that many bytes, or the time is up.
void WaitForBytes(const Terminal& terminal, std::size_t bytes, Clock::duration limit) {
  const Clock::time_point end = Clock::now() + limit;
  while (terminal.Contents().size() < bytes && Clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

KeyOfCharacter KeyOf(Display* display, char character) {
  const KeySym keysym = character == '\r' ? XK_Return : static_cast<KeySym>(character);
  const KeyCode keycode = XKeysymToKeycode(display, keysym);
  return {keycode, keycode != 0 && XkbKeycodeToKeysym(display, keycode, 0, 0) != keysym};
}

}  // namespace

std::chrono::duration<double, std::milli> ServerPace(const std::string& text, int runs) {
  const std::unique_ptr<platform::x11::Connection> connection = platform::x11::Connection::Open();
  if (connection == nullptr) return {};
  Display* display = connection->display();
  const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
  std::vector<KeyOfCharacter> keys;
  for (const char c : text) keys.push_back(KeyOf(display, c));
  std::vector<std::chrono::duration<double, std::milli>> times;
  bool every_byte = true;
  for (int run = 0; run < runs; ++run) {
    Terminal terminal;
    RunProgram({"xdotool", "windowfocus", "--sync", std::to_string(terminal.window())});
    // The terminal has read a key before (a target the user has typed in): it asks the
    // server nothing at the text's first key.
    const KeyOfCharacter space = KeyOf(display, ' ');
    XTestFakeKeyEvent(display, space.keycode, True, CurrentTime);
    XTestFakeKeyEvent(display, space.keycode, False, CurrentTime);
    XFlush(display);
    WaitForBytes(terminal, 1, std::chrono::seconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // and has done with it
    const std::string expected = " " + text;
    const Clock::time_point start = Clock::now();
    // The fewest events that type the text (Shift stays down across shifted characters), the
    // server held: no other client's work comes between.
    XGrabServer(display);
    bool shifted = false;
    for (const KeyOfCharacter& key : keys) {
      if (key.shift != shifted) XTestFakeKeyEvent(display, shift, key.shift, CurrentTime);
      shifted = key.shift;
      XTestFakeKeyEvent(display, key.keycode, True, CurrentTime);
      XTestFakeKeyEvent(display, key.keycode, False, CurrentTime);
    }
    if (shifted) XTestFakeKeyEvent(display, shift, False, CurrentTime);
    XUngrabServer(display);
    XFlush(display);
    WaitForBytes(terminal, expected.size(), std::chrono::seconds(20));
    times.push_back(Clock::now() - start);
    every_byte = every_byte && terminal.Contents() == expected;
  }
  if (!every_byte) return {};
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace x11_bench
