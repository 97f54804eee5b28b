// The slave keyboards of the X server (XInput2): XTest's own, through which every client's
// XTest keys come, and the keyboards of the user's hands, every other one that is enabled.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <vector>

namespace platform::x11 {

bool IsXTestKeyboard(const XIDeviceInfo& device);
bool IsHandKeyboard(const XIDeviceInfo& device);

// The device ids of the slave keyboards that one of the two takes, in the server's order.
std::vector<int> KeyboardDevices(Display* display, bool (*takes)(const XIDeviceInfo&));

}  // namespace platform::x11
