// The passive grab that brings every key press to the key watcher before any program sees
// it: AnyKey with AnyModifier on the root window, the keyboard frozen at each press until
// the watcher swallows the key or replays it. A key (or a key with some modifiers) that
// another client has grabbed cannot be grabbed again; it is watched without swallowing. Keys
// whose meaning a keymap change is about to give or take away are let go for a moment
// (Lift), so that a window manager can grab them anew, while every other key stays grabbed.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace platform::x11 {

class KeyGrab {
 public:
  KeyGrab(Display* display, Window root) : display_(display), root_(root) {}
  ~KeyGrab() { Ungrab(); }
  KeyGrab(const KeyGrab&) = delete;
  KeyGrab& operator=(const KeyGrab&) = delete;

  // Grabs every key but those lifted.
  void Grab();
  void Ungrab();
  bool grabbed() const { return grabbed_; }
  // Lets go of these keys, and keeps them out of every grab until Unlift.
  void Lift(const std::bitset<256>& keycodes);
  // Grabs the lifted keys again (when the others are grabbed).
  void Unlift();
  // Whether another client holds the key with these modifiers, so that it cannot be
  // swallowed.
  bool Refused(std::uint8_t keycode, unsigned modifiers) const {
    return refused_[keycode][modifiers & 0xFF];
  }
  // From any thread: whether another client holds the key with these modifiers (ShiftMask,
  // ControlMask, Mod1Mask), with the lock keys (Caps Lock, Num Lock) in any state.
  bool HeldElsewhere(std::uint8_t keycode, unsigned modifiers) const;
  // Tells the user once, in plain words, that a key the program wants is another client's.
  void SayRefusedKeyWanted(std::uint8_t keycode, unsigned modifiers);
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
  // Grabs each key of the set, each refused one with every modifier combination it can.
  void GrabKeys(const std::bitset<256>& keycodes);
  // Says once which keys another client holds, when asked for (QM_X11_DEBUG).
  void ReportRefused();
  // The key with its modifiers as a user names it: "Ctrl+F10".
  std::string NameOf(std::uint8_t keycode, unsigned modifiers) const;

  // Makes what refused_ holds of the keys other clients hold readable from other threads.
  void PublishHeld();

  // Remembers which keys are grabbed, from the serial number of the next request on.
  void Note(const std::bitset<256>& covered);

  Display* display_;
  Window root_;
  bool grabbed_ = false;
  std::bitset<256> lifted_;
  // The last changes, newest last: the serial number from which each holds, and the keys
  // grabbed from then on.
  std::deque<std::pair<unsigned long, std::bitset<256>>> changes_;
  // Per keycode, the modifier combinations another client holds.
  std::array<std::bitset<256>, 256> refused_{};
  // The modifiers some key of the keymap set at the last grab of single keys.
  unsigned live_modifiers_ = 0;
  // The combinations other clients hold (refused_ less those we never asked for), for
  // HeldElsewhere.
  mutable std::mutex held_mutex_;
  std::array<std::bitset<256>, 256> held_{};
  std::bitset<256> reported_;
  std::bitset<256> told_;  // SayRefusedKeyWanted
};

}  // namespace platform::x11
