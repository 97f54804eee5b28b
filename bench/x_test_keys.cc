#include "bench/x_test_keys.h"

#include <X11/extensions/XTest.h>

#include <thread>

namespace app_bench {
namespace {

void SendKey(Display* display, KeySym key, bool down) {
  const KeyCode code = XKeysymToKeycode(display, key);
  if (code == 0) return;  // the layout lacks it
  XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
  XFlush(display);
}

}  // namespace

bool HasXTest(Display* display) {
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  return XTestQueryExtension(display, &event, &error, &major, &minor) != 0;
}

void PressKey(Display* display, KeySym key) { SendKey(display, key, true); }

void ReleaseKey(Display* display, KeySym key) { SendKey(display, key, false); }

void TapKey(Display* display, KeySym key, std::chrono::milliseconds hold) {
  PressKey(display, key);
  std::this_thread::sleep_for(hold);
  ReleaseKey(display, key);
}

void TypeWord(Display* display, std::string_view word, std::chrono::milliseconds pause) {
  // The keysyms of Latin-1 letters and digits are their character codes.
  for (char character : word) {
    TapKey(display, static_cast<KeySym>(static_cast<unsigned char>(character)), pause);
    std::this_thread::sleep_for(pause);
  }
}

}  // namespace app_bench
