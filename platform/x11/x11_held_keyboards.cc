#include "platform/x11/x11_held_keyboards.h"

#include <X11/extensions/XInput2.h>

#include <memory>
#include <string_view>

namespace platform::x11 {
namespace {

struct DeviceInfoDeleter {
  void operator()(XIDeviceInfo* devices) const { XIFreeDeviceInfo(devices); }
};

bool IsHandKeyboard(const XIDeviceInfo& device) {
  const std::string_view name = device.name != nullptr ? device.name : "";
  return device.use == XISlaveKeyboard && device.enabled &&
         name.find("XTEST") == std::string_view::npos;
}

}  // namespace

HeldKeyboards::HeldKeyboards(Display* display) : display_(display) {
  int event = 0;
  int error = 0;
  if (!XQueryExtension(display, "XInputExtension", &opcode_, &event, &error)) opcode_ = 0;
}

const std::vector<int>& HeldKeyboards::Hold() {
  if (opcode_ == 0 || !held_.empty()) return held_;
  int count = 0;
  const std::unique_ptr<XIDeviceInfo, DeviceInfoDeleter> devices(
      XIQueryDevice(display_, XIAllDevices, &count));
  if (!devices) return held_;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_KeyPress);
  XISetMask(bits, XI_KeyRelease);
  for (int i = 0; i < count; ++i) {
    XIDeviceInfo& device = devices.get()[i];
    if (!IsHandKeyboard(device)) continue;
    XIEventMask mask{device.deviceid, static_cast<int>(sizeof bits), bits};
    // Both modes asynchronous: the keyboard goes on, its events come here.
    if (XIGrabDevice(display_, device.deviceid, DefaultRootWindow(display_), CurrentTime, None,
                     XIGrabModeAsync, XIGrabModeAsync, False, &mask) == Success) {
      held_.push_back(device.deviceid);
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
