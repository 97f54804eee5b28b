// Binds keysyms the keymap lacks to spare keycodes on the server, in one mapping change
// for all that a burst needs, and puts the empty keycodes back afterwards. Used by the key
// watcher's thread on its own connection.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/x11/x11_spare_slots.h"

namespace platform::x11 {

class SpareKeycodes {
 public:
  explicit SpareKeycodes(Display* display);
  ~SpareKeycodes();
  SpareKeycodes(const SpareKeycodes&) = delete;
  SpareKeycodes& operator=(const SpareKeycodes&) = delete;

  enum class Binding { kAlreadyBound, kChanged, kNoRoom };

  const SpareSlots& slots() const { return slots_; }
  // Binds every keysym not bound yet, in one change that the server has made when this
  // returns. When they do not all fit, nothing changes.
  Binding Bind(const std::vector<KeySym>& keysyms);
  // Empties the spare keycodes again.
  void Restore();

 private:
  void Write(const std::vector<std::uint8_t>& keycodes);

  Display* display_;
  SpareSlots slots_;
};

}  // namespace platform::x11
