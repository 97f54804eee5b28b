// The keys the X server holds down, read in one request, and letting go of those XTest
// pressed.
#pragma once

#include <X11/Xlib.h>

#include <bitset>

namespace platform::x11 {

// Bit k is set while keycode k is down.
std::bitset<256> KeycodesDown(Display* display);
// Sends an XTest release for every key down (the server ignores the release of a key XTest
// did not press, so a key a hand holds stays down) and waits until the server has done it.
void LetGoOfKeysDown(Display* display);
// Lets go of the keys XTest's own keyboards hold (those of clients that typed with XTest),
// and of those only: a key a hand holds stays down. Waits until the server has done it.
void LetGoOfXTestKeys(Display* display);

}  // namespace platform::x11
