#include "platform/x11/x11_keys_down.h"

#include <X11/extensions/XInput.h>
#include <X11/extensions/XTest.h>

#include <cstddef>

#include "platform/x11/x11_keyboard_devices.h"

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

namespace {

// The keys down on one slave keyboard.
std::bitset<256> KeycodesDownOn(Display* display, int device_id) {
  std::bitset<256> down;
  XDevice* device = XOpenDevice(display, static_cast<XID>(device_id));
  if (device == nullptr) return down;
  if (XDeviceState* state = XQueryDeviceState(display, device)) {
    const XInputClass* item = state->data;
    for (int i = 0; i < state->num_classes; ++i) {
      if (item->c_class == KeyClass) {
        const auto* keys = reinterpret_cast<const XKeyState*>(item);
        for (std::size_t keycode = 0; keycode < down.size(); ++keycode) {
          down[keycode] = (keys->keys[keycode / 8] >> (keycode % 8)) & 1;
        }
      }
      item =
          reinterpret_cast<const XInputClass*>(reinterpret_cast<const char*>(item) + item->length);
    }
    XFreeDeviceState(state);
  }
  XCloseDevice(display, device);
  return down;
}

}  // namespace

void LetGoOfXTestKeys(Display* display) {
  std::bitset<256> down;
  for (const int device : KeyboardDevices(display, IsXTestKeyboard)) {
    down |= KeycodesDownOn(display, device);
  }
  for (std::size_t keycode = 0; keycode < down.size(); ++keycode) {
    if (down[keycode])
      XTestFakeKeyEvent(display, static_cast<unsigned>(keycode), False, CurrentTime);
  }
  XSync(display, False);
}

}  // namespace platform::x11
