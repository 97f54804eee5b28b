// What the tests on a real X server share besides other programs (x11_programs.h): the X11
// desktop installed for a test, the state of the X keyboard, and texts to type.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/hooks.h"
#include "platform/x11/x11_desktop.h"
#include "tests/x11/engine_like_typing.h"
#include "tests/x11/x11_programs.h"

namespace platform::x11::testing {

// Whether the server has the window as a top-level window (a closed one goes at once).
bool IsTopLevelWindow(HWND window);
// Whether some key of the server's keymap types the keysym.
bool KeymapHas(unsigned long keysym);

// Another client's grab of one key (with any modifiers), as a window manager holds its keys.
class ForeignKeyGrab {
 public:
  // With AnyModifier when none are given.
  explicit ForeignKeyGrab(unsigned long keysym, unsigned modifiers = 1u << 15);
  ~ForeignKeyGrab();
  ForeignKeyGrab(const ForeignKeyGrab&) = delete;
  ForeignKeyGrab& operator=(const ForeignKeyGrab&) = delete;

 private:
  struct Client;
  std::unique_ptr<Client> client_;
};

// No key of the X keyboard is down and no modifier is set.
::testing::AssertionResult KeyboardIsClear();

// The X11 desktop installed for one test (the previous desktop comes back after it).
class InstalledX11Desktop {
 public:
  InstalledX11Desktop();
  ~InstalledX11Desktop();
  X11Desktop* get() const { return desktop_; }

 private:
  X11Desktop* desktop_ = nullptr;
  std::unique_ptr<Desktop> previous_;
};

// The tests that run on the X11 desktop: each gets a fresh one, and ends with no key down
// and no modifier set. Skipped without a display.
class X11DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<InstalledX11Desktop> desktop_;
};

// Gives the window the focus and waits until the desktop reports it (5 s at most).
bool FocusOn(HWND window);

// A hook of a test, removed with the object.
class ScopedHook {
 public:
  ScopedHook(int id_hook, HookProc procedure) : handle_(SetWindowsHookEx(id_hook, procedure)) {}
  ~ScopedHook() { UnhookWindowsHookEx(handle_); }
  ScopedHook(const ScopedHook&) = delete;
  ScopedHook& operator=(const ScopedHook&) = delete;
  HHOOK handle() const { return handle_; }

 private:
  HHOOK handle_;
};

// The UTF-8 a raw terminal receives for that text (CR LF and CR become CR).
std::string AsTerminalReceivesIt(std::string_view text);

// Every character of Windows-1252 that prints, in lines of 32 ending with CR LF.
std::string EveryPrintableCharacter();

}  // namespace platform::x11::testing
