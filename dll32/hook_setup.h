// Taking and giving back the library (InitHooksDll / UninstallHooksDll, with the desktop's
// lock, so that one running copy of the program holds it per desktop), the keyboard and
// message hooks, and the library's load and unload.
#pragma once

#include "dll32/build_widths.h"
#include "platform/win_types.h"

namespace hook_library {

// 0, or -1 when the library is already initialised or another copy holds the desktop.
HookInt InitHooksDll(platform::HWND window);
void UninstallHooksDll(platform::HWND window);
// 0, or -1 when not initialised.
HookInt InstallKeyboardFilter(bool on);

}  // namespace hook_library
