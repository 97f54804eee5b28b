// Reads the live keymap of the server into a Keymap snapshot.
#pragma once

#include <X11/Xlib.h>

#include <bitset>
#include <memory>

#include "platform/x11/x11_keymap.h"

namespace platform::x11 {

// The keyboard's group now (the one the user's keys type in).
int CurrentGroup(Display* display);
// The keys the server's keymap describes in that group; the keycodes in skip (our own
// spare bindings) are left out.
std::shared_ptr<const Keymap> ReadKeymap(Display* display, int group,
                                         const std::bitset<256>& skip = {});

}  // namespace platform::x11
