// Stands for a window manager that is starting while a program maps its first window, and
// misses that request: it takes the redirection of the root window's children, so that every
// map request comes to it, drops each one for the given seconds, and ends; from then on the
// server maps what is asked of it directly.
//
//   map_request_dropper SECONDS
//
// Prints "ready" once the redirection is its own; ends with status 2 when another client (a
// real window manager) holds it.
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

bool redirect_refused = false;

int NoteError(Display*, XErrorEvent* error) {
  if (error->error_code == BadAccess) redirect_refused = true;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SECONDS\n", argv[0]);
    return 1;
  }
  const double seconds = std::atof(argv[1]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  XSetErrorHandler(NoteError);
  XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
  XSync(display, False);
  if (redirect_refused) return 2;
  std::printf("ready\n");
  std::fflush(stdout);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);  // a map or configure request, dropped
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd input{ConnectionNumber(display), POLLIN, 0};
    poll(&input, 1, static_cast<int>(left.count()));
  }
  XCloseDisplay(display);
  return 0;
}
