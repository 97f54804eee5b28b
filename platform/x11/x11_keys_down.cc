#include "platform/x11/x11_keys_down.h"

#include <X11/extensions/XTest.h>

#include <cstddef>

namespace platform::x11 {

std::bitset<256> KeycodesDown(Display* display) {
  char keys[32] = {};
  XQueryKeymap(display, keys);
  std::bitset<256> down;
  for (std::size_t keycode = 0; keycode < down.size(); ++keycode) {
    down[keycode] = (keys[keycode / 8] >> (keycode % 8)) & 1;
  }
  return down;
}

void LetGoOfKeysDown(Display* display) {
  const std::bitset<256> down = KeycodesDown(display);
  for (std::size_t keycode = 0; keycode < down.size(); ++keycode) {
    if (down[keycode])
      XTestFakeKeyEvent(display, static_cast<unsigned>(keycode), False, CurrentTime);
  }
  XSync(display, False);
}

}  // namespace platform::x11
