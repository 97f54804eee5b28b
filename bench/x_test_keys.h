// Key presses and releases made with XTest: the X server takes them as the user's own, so
// they pass the program's keyboard grab like any other key.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string_view>

namespace app_bench {

// Whether the server has the XTest extension.
bool HasXTest(Display* display);

// Each is flushed to the server at once.
void PressKey(Display* display, KeySym key);
void ReleaseKey(Display* display, KeySym key);
// Pressed, held for the pause, released.
void TapKey(Display* display, KeySym key, std::chrono::milliseconds hold);

// A word of lowercase letters and digits, a key at a time with the pause between, as a quick
// typist types it.
void TypeWord(Display* display, std::string_view word, std::chrono::milliseconds pause);

}  // namespace app_bench
