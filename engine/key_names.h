// Key texts ("F10", "Shift+Ins", "Ctrl+A") and the KeyCode values they stand for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Virtual key in the low byte; modifier bits above.
using KeyCode = std::uint16_t;
constexpr KeyCode kShiftBit = 0x2000;
constexpr KeyCode kCtrlBit = 0x4000;
constexpr KeyCode kAltBit = 0x8000;

// The key text of a code: "Shift+", "Ctrl+", "Alt+" prefixes, then the key's name.
std::string KeyCodeToText(KeyCode code);
// The code a key text names; 0 when it names none.
KeyCode ParseKeyName(std::string_view text);

}  // namespace engine
