// The passive grab that brings every key press to the key watcher before any program sees
// it: AnyKey with AnyModifier on the root window, the keyboard frozen at each press until
// the watcher swallows the key or replays it. A key (or a key with some modifiers) that
// another client has grabbed cannot be grabbed again; it is watched without swallowing, and
// the program says so once.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace platform::x11 {

class KeyGrab {
 public:
  KeyGrab(Display* display, Window root) : display_(display), root_(root) {}
  ~KeyGrab() { Ungrab(); }
  KeyGrab(const KeyGrab&) = delete;
  KeyGrab& operator=(const KeyGrab&) = delete;

  void Grab();
  void Ungrab();
  bool grabbed() const { return grabbed_; }
  // Whether a press of the key with these modifiers (the core state's low byte) comes to us
  // through the grab, for an event the server made after handling our request of that
  // serial number: a key pressed just before the server took a grab or let go of it counts
  // as it stood then.
  bool Covers(std::uint8_t keycode, unsigned modifiers, unsigned long serial) const;

 private:
  // Grabs each listed key with the modifiers asked for; answers those refused.
  std::vector<std::uint8_t> GrabEach(const std::vector<std::uint8_t>& keycodes);
  std::bitset<256> GrabEachModifier(std::uint8_t keycode, unsigned live_modifiers);
  // The modifiers some key of the keymap sets.
  unsigned LiveModifiers() const;
  // Says once which keys another client holds.
  void ReportRefused();

  // Remembers a grab or its end, from the serial number of its first request on.
  void Note(bool grabbed);

  Display* display_;
  Window root_;
  bool grabbed_ = false;
  // The last changes, newest last: the serial number from which each holds.
  std::deque<std::pair<unsigned long, bool>> changes_;
  // Per keycode, the modifier combinations another client holds.
  std::array<std::bitset<256>, 256> refused_{};
  std::bitset<256> reported_;
};

}  // namespace platform::x11
