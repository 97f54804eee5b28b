// What the tests on a real X server share: other programs (xterm as the target, xdotool
// as the user's hands, xclip), a terminal whose typed input lands in a file, the X11
// desktop installed for a test, and the typing engine's key batches.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/desktop.h"
#include "platform/hooks.h"
#include "platform/x11/x11_desktop.h"

namespace platform::x11::testing {

using namespace std::chrono_literals;

// A program started without a shell; it is ended with the object.
class Program {
 public:
  explicit Program(const std::vector<std::string>& argv, const std::string& input = {});
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Waits for the end; answers the exit status (-1 when it did not end in time).
  int Wait(std::chrono::milliseconds limit = 10s);
  // What it wrote so far (after Wait: all of it).
  std::string Output();
  pid_t pid() const { return pid_; }
  int output_fd() const { return output_fd_; }

 private:
  pid_t pid_ = -1;
  int output_fd_ = -1;
  std::string output_;
};

// Runs a program to its end; answers what it wrote to stdout.
std::string Run(const std::vector<std::string>& argv, const std::string& input = {});

// An xterm whose typed input goes byte for byte into a file (the terminal in raw mode:
// Enter arrives as CR). The file holds UTF-8.
class Terminal {
 public:
  Terminal();
  ~Terminal();
  HWND window() const { return window_; }
  std::string Contents() const;
  // Waits until the file holds at least as many bytes as expected; answers its contents.
  std::string WaitFor(const std::string& expected, std::chrono::milliseconds limit = 20s) const;

 private:
  std::string path_;
  std::unique_ptr<Program> xterm_;
  HWND window_ = kNoWindow;
};

// Runs until the condition holds or the time is up, delivering our own windows' messages
// meanwhile; answers the condition.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s);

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

// Gives the window the focus and waits until the desktop reports it.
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

// Types a Windows-1252 text with keybd_event as the typing engine's batches do: per
// character its key with Shift, Ctrl+Alt (AltGr) as VkKeyScan says, CR as Enter, LF
// skipped, Alt+NumPad with the four-digit code for a character no key types.
void TypeLikeTheEngine(std::string_view text);
// The UTF-8 a raw terminal receives for that text (CR LF and CR become CR).
std::string AsTerminalReceivesIt(std::string_view text);

// Every character of Windows-1252 that prints, in lines of 32 ending with CR LF.
std::string EveryPrintableCharacter();

}  // namespace platform::x11::testing
