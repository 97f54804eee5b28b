/*
 * Makes key presses on an X connection separate from the desktop under test. Open settles once
 * which keyboard is used, and Key sends each event there and waits for the server; Type is built
 * from pairs of Key calls. The device, if there is one, lives and ends with the connection.
 */
#include "tests/x11/x11_hands.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XTest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/x11/x11_keyboard_devices.h"

namespace platform::x11::testing {
namespace {

// The first keyboard of the server's own; 0 when there is none.
int FindServersKeyboard(Display* display) {
  const std::vector<int> keyboards = KeyboardDevices(display, IsHandKeyboard);
  return keyboards.empty() ? 0 : keyboards.front();
}

}  // namespace

// Both pointers start as null, so an Open that gives up halfway cleans up just what it got. The
// device goes first, as closing it needs the display.
struct Hands::Connection {
  Display* display = nullptr;
  XDevice* keyboard = nullptr;  // none: XTest's own
  ~Connection() {
    if (keyboard != nullptr) XCloseDevice(display, keyboard);
    if (display != nullptr) XCloseDisplay(display);
  }
};

Hands::Hands(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

std::unique_ptr<Hands> Hands::Open(Keyboard keyboard) {
  auto connection = std::make_unique<Connection>();
  connection->display = XOpenDisplay(nullptr);
  if (connection->display == nullptr) return nullptr;
  if (keyboard == Keyboard::kServers) {
    const int id = FindServersKeyboard(connection->display);
    if (id == 0) return nullptr;
    connection->keyboard = XOpenDevice(connection->display, static_cast<XID>(id));
    if (connection->keyboard == nullptr) return nullptr;
    // Before any grab: a client the server has stopped listening to cannot say it.
    XTestGrabControl(connection->display, True);
    // Waits until the server has carried out the request, so it is in force when Open returns.
    XSync(connection->display, False);
  }
  return std::unique_ptr<Hands>(new Hands(std::move(connection)));
}

Hands::~Hands() = default;

bool Hands::Key(unsigned long keysym, bool down) {
  Display* display = connection_->display;
  // Only the key is looked up, not its Shift level: where "A" and "a" share a key, both press it
  // alike, and a capital needs Shift held by the caller.
  const KeyCode keycode = XKeysymToKeycode(display, keysym);
  if (keycode == 0) return false;
  if (connection_->keyboard != nullptr) {
    XTestFakeDeviceKeyEvent(display, connection_->keyboard, keycode, down ? True : False, nullptr,
                            0, 0);
  } else {
    XTestFakeKeyEvent(display, keycode, down ? True : False, CurrentTime);
  }
  XSync(display, False);
  return true;
}

bool Hands::Type(std::string_view letters, std::chrono::milliseconds delay) {
  bool all = true;
  for (const char letter : letters) {
    const std::string name(1, letter);
    const KeySym keysym = XStringToKeysym(name.c_str());
    // The earlier result stands last, so one failed letter does not keep later ones from being
    // typed. A press that fails is not followed by a release.
    all = Key(keysym, true) && Key(keysym, false) && all;
    std::this_thread::sleep_for(delay);
  }
  return all;
}

}  // namespace platform::x11::testing
