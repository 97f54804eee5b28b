// Stands for another program that holds a key: it grabs the key with Ctrl on the root window
// (as a window manager grabs its keys) before the program under test starts, and keeps it
// until it is ended.
//
//   key_grab_holder KEYSYM_NAME
//
// Prints "ready" once the grab is in place; ends with status 2 when the grab was refused.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

namespace {

bool grab_refused = false;

int NoteError(Display*, XErrorEvent* error) {
  if (error->error_code == BadAccess) grab_refused = true;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s KEYSYM_NAME\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const KeySym keysym = XStringToKeysym(argv[1]);
  const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
  if (keycode == 0) {
    std::fprintf(stderr, "key_grab_holder: no key %s\n", argv[1]);
    return 2;
  }
  XSetErrorHandler(NoteError);
  XGrabKey(display, keycode, ControlMask, DefaultRootWindow(display), False, GrabModeAsync,
           GrabModeAsync);
  XSync(display, False);
  if (grab_refused) return 2;
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) pause();
}
