// What the end-to-end tests of the keyboard road share: the real X server's desktop installed
// as the program installs it, the main program on one road of the system, the keyboard's
// state after each test, and targets other than the raw terminal of tests/x11.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/desktop.h"
#include "tests/e2e/main_program.h"
#include "tests/x11/x11_programs.h"
#include "tests/x11/x11_test_support.h"

namespace e2e {

using platform::x11::testing::FocusOn;
using platform::x11::testing::Program;
using platform::x11::testing::PumpUntil;
using platform::x11::testing::RunProgram;

// Where the build puts the hook libraries.
inline const std::string kProgramFolder = QM_PROGRAM_DIR;

inline void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }
std::string RoadName(const ::testing::TestParamInfo<Road>& info);

// No key down and no modifier set, as the X server sees it and as the program's desktop does
// (GetAsyncKeyState of every virtual key).
::testing::AssertionResult NoKeyIsDown();

// Lets go of every key the X server still has down (a key a killed program had pressed with
// XTest stays down), so that one test's fault does not spill into the next.
void ReleaseKeysLeftDown();

// The tests of one road on the real X server: the desktop the program would choose (x11, as
// the display is set), a main program of that road, and at the end no key left down.
// Skipped without a display.
class X11Road : public ::testing::TestWithParam<Road> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The program started, its build checked.
  MainProgram& StartedProgram();
  // The program started, listening, with the focus in the window.
  MainProgram& ListeningIn(platform::HWND window);
  // The hot key is F10: it is pressed and released in the window (xdotool as the user's
  // hands); answers the window the program learnt it was released in.
  platform::HWND PressTheHotKeyIn(platform::HWND window);
  // The typing timer has seen typing end, the key state is listening again and no key is
  // left down.
  void ExpectTypingEndedListening();

  std::unique_ptr<MainProgram> program_;
};

// The bytes are those expected; else where they first differ, with a little of each around.
::testing::AssertionResult SameBytes(std::string_view expected, std::string_view received);

// The text with its tags expanded, as Type It hands it over (without the final zero byte).
std::string Expanded(std::string_view text);

// Gives the window the focus as another client would (no desktop of ours needed).
void FocusAsTheUser(platform::HWND window);

// An xterm whose typed input goes byte for byte into a file (the terminal in raw mode: Enter
// arrives as CR). The file holds UTF-8.
class Terminal {
 public:
  Terminal();
  ~Terminal();
  platform::HWND window() const { return window_; }
  std::string Contents() const;
  // Waits until the file holds at least as many bytes as expected (delivering our windows'
  // messages meanwhile), and a moment longer; answers its contents.
  std::string WaitFor(std::string_view expected, std::chrono::milliseconds limit = 20s) const;

 private:
  std::string folder_;
  std::string path_;
  std::unique_ptr<Program> xterm_;
  platform::HWND window_ = platform::kNoWindow;
};

// An xterm whose shell reads one line with its line editor (readline) and writes the line
// edited to a file (UTF-8) once Enter ends it.
class LineEditorTerminal {
 public:
  LineEditorTerminal();
  ~LineEditorTerminal();
  platform::HWND window() const { return window_; }
  // The line, once written; empty when none came in time.
  std::string WaitForLine(std::chrono::milliseconds limit = 20s) const;

 private:
  std::string folder_;
  std::string path_;
  std::unique_ptr<Program> xterm_;
  platform::HWND window_ = platform::kNoWindow;
};

// A unique name for this process's windows and files.
std::string UniqueName(std::string_view what);

}  // namespace e2e
