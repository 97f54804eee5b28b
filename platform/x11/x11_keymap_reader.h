// Reads the live keymap of the server into a Keymap snapshot.
#pragma once

#include <bitset>
#include <memory>

#include <X11/Xlib.h>

#include "platform/x11/x11_keymap.h"

namespace platform::x11 {

// The keys the server's keymap describes in its current group; the keycodes in skip (our
// own spare bindings) are left out.
std::shared_ptr<const Keymap> ReadKeymap(Display* display, const std::bitset<256>& skip = {});

}  // namespace platform::x11
