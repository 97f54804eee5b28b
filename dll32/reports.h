// The hook library's reports to the main window. A sent report waits for the answer only a
// short time: the keyboard hook may run on the desktop's key watcher thread, and a busy main
// program must never hold a key back for long (the key then passes, as for an answer 0).
#pragma once

#include "platform/win_types.h"

namespace hook_library {

constexpr unsigned kReportTimeoutMs = 200;

// The main window's answer; 0 when there is no main window or it did not answer in time.
platform::LRESULT SendReport(platform::UINT message, platform::WPARAM wparam,
                             platform::LPARAM lparam);
void PostReport(platform::UINT message, platform::WPARAM wparam, platform::LPARAM lparam);
void BeepRefused();

}  // namespace hook_library
