// The keysyms of every keycode as the server's core keymap has them, read again after each
// keymap change to find the keycodes whose meaning it changed: only those can become keys a
// window manager grabs anew.
#pragma once

#include <X11/Xlib.h>

#include <bitset>
#include <vector>

namespace platform::x11 {

class KeymapRows {
 public:
  explicit KeymapRows(Display* display);

  // Reads the keymap again; answers the keycodes whose keysyms differ from the last reading.
  std::bitset<256> TakeChanges();

 private:
  void Read();

  Display* display_;
  int min_keycode_ = 0;
  int max_keycode_ = 0;
  int per_keycode_ = 0;
  std::vector<KeySym> keysyms_;
};

}  // namespace platform::x11
