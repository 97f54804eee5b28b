// Keys between Qt and the system: a Qt key event as the virtual-key code of the key pressed and
// as the KeyCode the system's shortcuts are compared with, and a KeyCode as the key sequence of
// a menu item. Virtual-key codes are numbered as the system numbers them; a key that types a
// symbol maps through the current keyboard layout to the key that types it.
#pragma once

#include <QKeySequence>
#include <cstdint>

#include "engine/key_names.h"

class QKeyEvent;

namespace app {

// 0 when the key has no virtual-key code.
std::uint8_t VirtualKeyOfEvent(const QKeyEvent& event);
// The virtual key with the Shift, Ctrl and Alt bits of the event; 0 when the key has no code.
engine::KeyCode KeyCodeOfEvent(const QKeyEvent& event);
// Empty for 0 and for a code whose key Qt cannot name.
QKeySequence KeySequenceOfCode(engine::KeyCode code);

}  // namespace app
