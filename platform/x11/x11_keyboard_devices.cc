#include "platform/x11/x11_keyboard_devices.h"

#include <string_view>

namespace platform::x11 {
namespace {

bool NamedXTest(const XIDeviceInfo& device) {
  const std::string_view name = device.name != nullptr ? device.name : "";
  return name.find("XTEST") != std::string_view::npos;
}

}  // namespace

bool IsXTestKeyboard(const XIDeviceInfo& device) {
  return device.use == XISlaveKeyboard && NamedXTest(device);
}

bool IsHandKeyboard(const XIDeviceInfo& device) {
  return device.use == XISlaveKeyboard && device.enabled && !NamedXTest(device);
}

std::vector<int> KeyboardDevices(Display* display, bool (*takes)(const XIDeviceInfo&)) {
  std::vector<int> ids;
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
  for (int i = 0; i < count; ++i) {
    if (takes(devices[i])) ids.push_back(devices[i].deviceid);
  }
  if (devices != nullptr) XIFreeDeviceInfo(devices);
  return ids;
}

}  // namespace platform::x11
