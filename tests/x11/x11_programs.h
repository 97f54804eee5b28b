// Other programs on the X server for the X11 backend's tests and benchmarks: a program
// started without a shell, xterm as a target whose typed input lands in a file, and a wait
// that delivers our own windows' messages meanwhile.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace platform::x11::testing {

using namespace std::chrono_literals;

// A program started without a shell, its stderr silenced unless kept; it is ended with the
// object.
class Program {
 public:
  enum class Errors { kSilenced, kShown };
  explicit Program(const std::vector<std::string>& argv, const std::string& input = {},
                   Errors errors = Errors::kSilenced);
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
std::string RunProgram(const std::vector<std::string>& argv, const std::string& input = {});

// An xterm whose typed input goes byte for byte into a file (the terminal in raw mode:
// Enter arrives as CR). The file holds UTF-8.
// Starts an xterm in raw mode that writes every byte it receives to the file at path, and
// waits until it is on the screen; window is its window then, kNoWindow when it never came.
std::unique_ptr<Program> StartFileTerminal(const std::string& path, const std::string& title,
                                           HWND& window);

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

}  // namespace platform::x11::testing
