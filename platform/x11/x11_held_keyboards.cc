#include "platform/x11/x11_held_keyboards.h"

#include <X11/extensions/XInput2.h>

#include "platform/x11/x11_keyboard_devices.h"

namespace platform::x11 {

HeldKeyboards::HeldKeyboards(Display* display, bool (*takes)(const XIDeviceInfo&))
    : display_(display), takes_(takes) {
  int event = 0;
  int error = 0;
  if (!XQueryExtension(display, "XInputExtension", &opcode_, &event, &error)) opcode_ = 0;
}

const std::vector<int>& HeldKeyboards::Hold() {
  if (opcode_ == 0 || !held_.empty()) return held_;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_KeyPress);
  XISetMask(bits, XI_KeyRelease);
  for (const int device : KeyboardDevices(display_, takes_)) {
    XIEventMask mask{device, static_cast<int>(sizeof bits), bits};
    // Both modes asynchronous: the keyboard goes on, its events come here.
    if (XIGrabDevice(display_, device, DefaultRootWindow(display_), CurrentTime, None,
                     XIGrabModeAsync, XIGrabModeAsync, False, &mask) == Success) {
      held_.push_back(device);
    }
  }
  return held_;
}

void HeldKeyboards::LetGo() {
  if (held_.empty()) return;
  for (const int device : held_) XIUngrabDevice(display_, device, CurrentTime);
  held_.clear();
  XSync(display_, False);
}

std::optional<RawKey> HeldKeyboards::Read(XEvent& event) {
  XGenericEventCookie& cookie = event.xcookie;
  if (opcode_ == 0 || cookie.type != GenericEvent || cookie.extension != opcode_ ||
      (cookie.evtype != XI_KeyPress && cookie.evtype != XI_KeyRelease)) {
    return std::nullopt;
  }
  if (!XGetEventData(display_, &cookie)) return std::nullopt;
  std::optional<RawKey> key;
  const auto* device_event = static_cast<const XIDeviceEvent*>(cookie.data);
  // Only a grab brings these device events here, also one the server made just before
  // the grab ended.
  if (device_event->detail > 0 && device_event->detail < 256) {
    key = RawKey{static_cast<std::uint8_t>(device_event->detail), cookie.evtype == XI_KeyPress,
                 (device_event->flags & XIKeyRepeat) != 0, false, cookie.serial};
  }
  XFreeEventData(display_, &cookie);
  return key;
}

}  // namespace platform::x11
