// The key state machine: the keyboard hook decides, by the key state, which key events the
// applications see and which ones the main program is told of; the message hook reports
// mouse clicks.
#pragma once

#include "platform/win_types.h"

namespace hook_library {

// The WH_KEYBOARD procedure: a non-zero answer swallows the key.
platform::LRESULT KeyboardFilter(int code, platform::WPARAM vk, platform::LPARAM key_data) noexcept;
// The WH_GETMESSAGE procedure: lparam is the message being taken; it is never changed.
platform::LRESULT GetMsgFilter(int code, platform::WPARAM wparam, platform::LPARAM lparam) noexcept;

}  // namespace hook_library
