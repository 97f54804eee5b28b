// The keyboard seen through XInput2 raw events: every press and release of every keyboard,
// whoever has grabbed it, except while the key watcher's own grab is active (those events
// come to it through the grab). The watcher learns releases from them (a passive grab only
// brings the press), and the presses of keys it could not grab or has let go of for a
// burst. XTest's own keyboard is told apart, so that a burst can recognise its keys.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::x11 {

struct RawKey {
  std::uint8_t keycode = 0;
  bool press = true;
  bool repeat = false;
  bool from_xtest = false;
  unsigned long serial = 0;  // the last of our requests the server had handled by then
};

class RawKeys {
 public:
  // Selects the raw key events of the root window; available() is false without XInput2.
  RawKeys(Display* display, Window root);

  bool available() const { return opcode_ != 0; }
  // Whether the raw key events come (they do from the start). A burst that no other key can
  // enter does without them: its own keys' echoes would only flood the connection.
  void Listen(bool on);
  // The raw key of an event, nothing for any other event (whose data it leaves alone). A
  // change of the device list is noted on the way (XTest's keyboard may come and go).
  std::optional<RawKey> Read(XEvent& event);

 private:
  void FindXTestKeyboards();

  Display* display_;
  Window root_;
  int opcode_ = 0;
  std::vector<int> xtest_devices_;
};

}  // namespace platform::x11
