#include "platform/x11/x11_key_sink.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <iterator>

#include "platform/hooks.h"
#include "platform/messages.h"
#include "platform/x11/x11_errors.h"
#include "platform/x11/x11_keysyms.h"

namespace platform::x11 {
namespace {

// Outside every screen, one pixel.
constexpr int kOffScreen = -100;

// The modifiers with which a key makes a command rather than a character.
constexpr unsigned kCommandModifiers = ControlMask | Mod1Mask;

}  // namespace

std::unique_ptr<KeySink> KeySink::Start(const char* display_name) {
  std::unique_ptr<Connection> connection = Connection::Open(display_name);
  if (!connection) return nullptr;
  std::unique_ptr<KeySink> sink(new KeySink(std::move(connection)));
  sink->thread_ = std::thread([self = sink.get()] { self->Run(); });
  return sink;
}

KeySink::KeySink(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)),
      display_(connection_->display()),
      wake_fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  XSetWindowAttributes attributes{};
  // No window manager frames it or gives it a place.
  attributes.override_redirect = True;
  attributes.event_mask = KeyPressMask | FocusChangeMask;
  window_ =
      XCreateWindow(display_, connection_->root(), kOffScreen, kOffScreen, 1, 1, 0, CopyFromParent,
                    InputOnly, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
  // A window of this program, as the focus watch tells them apart.
  const unsigned long pid = static_cast<unsigned long>(getpid());
  XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  XFlush(display_);
}

KeySink::~KeySink() {
  stopping_ = true;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
  if (thread_.joinable()) thread_.join();
  XDestroyWindow(display_, window_);
  XFlush(display_);
  if (wake_fd_ >= 0) close(wake_fd_);
}

bool KeySink::Focus(HWND own_window) {
  std::lock_guard lock(display_mutex_);
  ErrorTrap trap(display_, ErrorTrap::Reporting::kQuiet);
  XMapRaised(display_, window_);
  XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
  if (trap.Failed()) return false;
  focused_ = own_window;
  // Events the sync has queued are the thread's to handle.
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
  return true;
}

void KeySink::Run() {
  while (!stopping_) {
    {
      std::lock_guard lock(display_mutex_);
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        Handle(event);
      }
    }
    pollfd fds[] = {{connection_->fd(), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    poll(fds, std::size(fds), -1);
    if (fds[1].revents & POLLIN) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t read_bytes = read(wake_fd_, &count, sizeof count);
    }
  }
}

void KeySink::Handle(XEvent& event) {
  if (event.type == FocusOut && event.xfocus.mode == NotifyNormal &&
      event.xfocus.detail != NotifyInferior && event.xfocus.detail != NotifyPointer) {
    // Another window has the focus now: the own window's time is over.
    focused_ = kNoWindow;
    XUnmapWindow(display_, window_);
    return;
  }
  const HWND own_window = focused_;
  if (event.type != KeyPress || own_window == kNoWindow) return;
  char bytes[8];
  KeySym keysym = kNoSymbol;
  XLookupString(&event.xkey, bytes, sizeof bytes, &keysym, nullptr);
  if (const std::optional<std::uint8_t> vk = VirtualKeyOfFunctionKeysym(keysym)) {
    PostMessage(own_window, WM_KEYDOWN, *vk, 1);
    return;
  }
  if ((event.xkey.state & kCommandModifiers) != 0) return;
  if (const std::optional<std::uint8_t> character = CharacterOfKeysym(keysym)) {
    PostMessage(own_window, WM_CHAR, *character, 1);
  }
}

}  // namespace platform::x11
