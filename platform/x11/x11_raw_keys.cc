#include "platform/x11/x11_raw_keys.h"

#include <X11/extensions/XInput2.h>

#include <algorithm>

#include "platform/x11/x11_keyboard_devices.h"

namespace platform::x11 {

RawKeys::RawKeys(Display* display, Window root) : display_(display), root_(root) {
  int event = 0;
  int error = 0;
  int opcode = 0;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return;
  // From version 2.1 on, raw events come whoever has grabbed the keyboard, our own active
  // grab included: the release of a swallowed key comes then.
  int major = 2;
  int minor = 2;
  if (XIQueryVersion(display, &major, &minor) != Success || (major == 2 && minor < 1)) return;
  opcode_ = opcode;
  Listen(true);
  // Device changes are only told to a selection for every device.
  unsigned char hierarchy_bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(hierarchy_bits, XI_HierarchyChanged);
  XIEventMask hierarchy{XIAllDevices, static_cast<int>(sizeof hierarchy_bits), hierarchy_bits};
  XISelectEvents(display, root, &hierarchy, 1);
  FindXTestKeyboards();
}

void RawKeys::Listen(bool on) {
  if (opcode_ == 0) return;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  if (on) {
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
  }
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
  XISelectEvents(display_, root_, &mask, 1);
}

void RawKeys::FindXTestKeyboards() { xtest_devices_ = KeyboardDevices(display_, IsXTestKeyboard); }

std::optional<RawKey> RawKeys::Read(XEvent& event) {
  XGenericEventCookie& cookie = event.xcookie;
  if (opcode_ == 0 || cookie.type != GenericEvent || cookie.extension != opcode_) {
    return std::nullopt;
  }
  if (cookie.evtype != XI_RawKeyPress && cookie.evtype != XI_RawKeyRelease &&
      cookie.evtype != XI_HierarchyChanged) {
    return std::nullopt;
  }
  if (!XGetEventData(display_, &cookie)) return std::nullopt;
  std::optional<RawKey> key;
  if (cookie.evtype == XI_RawKeyPress || cookie.evtype == XI_RawKeyRelease) {
    const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
    if (raw->detail > 0 && raw->detail < 256) {
      key = RawKey{static_cast<std::uint8_t>(raw->detail), cookie.evtype == XI_RawKeyPress,
                   (raw->flags & XIKeyRepeat) != 0,
                   std::find(xtest_devices_.begin(), xtest_devices_.end(), raw->sourceid) !=
                       xtest_devices_.end(),
                   cookie.serial};
    }
  } else if (cookie.evtype == XI_HierarchyChanged) {
    FindXTestKeyboards();
  }
  XFreeEventData(display_, &cookie);
  return key;
}

}  // namespace platform::x11
