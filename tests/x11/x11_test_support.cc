#include "tests/x11/x11_test_support.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <bitset>
#include <cstddef>
#include <cstdlib>
#include <stdexcept>

#include "platform/text_encoding.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_keys_down.h"

namespace platform::x11::testing {

namespace {

// One connection for all the looks the tests take: opening one for each would crowd the
// server.
Display* TestDisplay() {
  static const std::unique_ptr<Connection> connection = Connection::Open();
  return connection ? connection->display() : nullptr;
}

}  // namespace

bool IsTopLevelWindow(HWND window) {
  Display* display = TestDisplay();
  if (display == nullptr) return false;
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  bool found = false;
  for (unsigned i = 0; i < count; ++i) found = found || children[i] == window;
  if (children != nullptr) XFree(children);
  return found;
}

bool KeymapHas(unsigned long keysym) {
  // A connection of its own: a new one reads the keymap as it is now.
  const std::unique_ptr<Connection> connection = Connection::Open();
  return connection && XKeysymToKeycode(connection->display(), keysym) != 0;
}

struct ForeignKeyGrab::Client {
  std::unique_ptr<Connection> connection = Connection::Open();
};

ForeignKeyGrab::ForeignKeyGrab(unsigned long keysym, unsigned modifiers)
    : client_(std::make_unique<Client>()) {
  if (!client_->connection) throw std::runtime_error("no display");
  Display* display = client_->connection->display();
  XGrabKey(display, XKeysymToKeycode(display, keysym), modifiers, DefaultRootWindow(display), False,
           GrabModeAsync, GrabModeAsync);
  XSync(display, False);
}

ForeignKeyGrab::~ForeignKeyGrab() = default;

::testing::AssertionResult KeyboardIsClear() {
  Display* display = TestDisplay();
  if (display == nullptr) return ::testing::AssertionFailure() << "no display";
  const std::bitset<256> keycodes = KeycodesDown(display);
  XkbStateRec state{};
  XkbGetState(display, XkbUseCoreKbd, &state);
  std::string down;
  for (std::size_t keycode = 0; keycode < keycodes.size(); ++keycode) {
    if (keycodes[keycode]) down += " " + std::to_string(keycode);
  }
  if (!down.empty()) return ::testing::AssertionFailure() << "keycodes down:" << down;
  if (state.base_mods != 0 || state.latched_mods != 0) {
    return ::testing::AssertionFailure() << "modifiers set: base " << int{state.base_mods}
                                         << ", latched " << int{state.latched_mods};
  }
  return ::testing::AssertionSuccess();
}

InstalledX11Desktop::InstalledX11Desktop() {
  std::unique_ptr<X11Desktop> desktop = X11Desktop::Open();
  if (!desktop) throw std::runtime_error("no X11 desktop");
  desktop_ = desktop.get();
  previous_ = InstallDesktop(std::move(desktop));
}

InstalledX11Desktop::~InstalledX11Desktop() { InstallDesktop(std::move(previous_)); }

void X11DesktopTest::SetUp() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X display";
  // Opens the tests' own connection before any key is typed: opened while a burst has the
  // server, it would wait for the server holding Xlib's global lock, which the burst needs.
  KeyboardIsClear();
  desktop_ = std::make_unique<InstalledX11Desktop>();
}

void X11DesktopTest::TearDown() {
  if (!desktop_) return;
  // A burst lets go of its keys once it has ended.
  PumpUntil([] { return static_cast<bool>(KeyboardIsClear()); }, 2s);
  EXPECT_TRUE(KeyboardIsClear());
  desktop_.reset();
  EXPECT_TRUE(KeyboardIsClear());
}

bool FocusOn(HWND window) {
  // A window manager gives the focus to a window that has just appeared: ask again until
  // ours has it.
  for (int attempt = 0; attempt < 10; ++attempt) {
    SetFocus(window);
    if (PumpUntil([window] { return GetFocus() == window; }, 500ms)) return true;
  }
  return false;
}

std::string AsTerminalReceivesIt(std::string_view text) {
  std::string received;
  for (const char c : text) {
    if (c != '\n') received += c;
  }
  return Cp1252ToUtf8(received);
}

std::string EveryPrintableCharacter() {
  std::string text;
  int in_line = 0;
  for (int c = 0x20; c <= 0xFF; ++c) {
    const bool undefined = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
    if (c == 0x7F || (c >= 0x80 && c < 0xA0 && undefined)) continue;
    text += static_cast<char>(c);
    if (++in_line == 32) {
      text += "\r\n";
      in_line = 0;
    }
  }
  return text + "\r\n";
}

}  // namespace platform::x11::testing
