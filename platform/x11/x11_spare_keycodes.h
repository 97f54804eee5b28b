// Binds keysyms the keymap lacks to spare keycodes on the server, in one mapping change
// for all that a burst needs, and puts the empty keycodes back afterwards. Used by the key
// watcher's thread on its own connection.
#pragma once

#include <X11/Xlib.h>

#include <utility>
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
  // Keyboards held by a grab of their own are off the core keyboard, whose changes no longer
  // reach them: changes go to these as well until the next call. (Without the binding, the
  // keymap of such a keyboard would become the core one again at its next key.)
  void AlsoWriteTo(std::vector<int> devices) { also_written_ = std::move(devices); }

 private:
  void Write(const std::vector<std::uint8_t>& keycodes);

  Display* display_;
  SpareSlots slots_;
  std::vector<int> also_written_;  // device ids
};

}  // namespace platform::x11
