#include "dll32/reports.h"

#include "dll32/hook_state.h"
#include "platform/desktop.h"
#include "platform/messages.h"

namespace hook_library {

platform::LRESULT SendReport(platform::UINT message, platform::WPARAM wparam,
                             platform::LPARAM lparam) {
  const platform::HWND window = hookState.mainWindow;
  if (window == platform::kNoWindow) return 0;
  return platform::SendMessageTimeout(window, message, wparam, lparam, kReportTimeoutMs)
      .value_or(0);
}

void PostReport(platform::UINT message, platform::WPARAM wparam, platform::LPARAM lparam) {
  const platform::HWND window = hookState.mainWindow;
  if (window != platform::kNoWindow) platform::PostMessage(window, message, wparam, lparam);
}

void BeepRefused() { platform::MessageBeep(platform::MB_ICONEXCLAMATION); }

}  // namespace hook_library
