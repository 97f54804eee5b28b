#include "platform/x11/x11_key_guard.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/x11/x11_keys_down.h"

namespace platform::x11 {
namespace {

constexpr int kGuardPipe = 3;
constexpr char kGoodbye = 'G';

void CloseAllBut(int keep) {
  const long limit = sysconf(_SC_OPEN_MAX);
  for (int fd = 3; fd < (limit > 0 ? limit : 1024); ++fd) {
    if (fd != keep) close(fd);
  }
}

// The guard process: waits for the program's end, then lets go of the keys still down.
[[noreturn]] void Guard(int pipe_fd, const std::string& display_name) {
  // Out of the program's session: a Ctrl+C in its terminal must not end the guard with it;
  // and none of the program's signal handlers, which write to its pipes.
  setsid();
  for (int number : {SIGTSTP, SIGCONT, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) {
    signal(number, SIG_DFL);
  }
  if (pipe_fd != kGuardPipe) {
    dup2(pipe_fd, kGuardPipe);
    close(pipe_fd);
  }
  // Holding none of the program's descriptors: its X connections close when it dies.
  CloseAllBut(kGuardPipe);
  char said = 0;
  ssize_t count = 0;
  do {
    count = read(kGuardPipe, &said, 1);
  } while (count < 0);
  if (count == 1 && said == kGoodbye) _exit(0);
  Display* display = XOpenDisplay(display_name.empty() ? nullptr : display_name.c_str());
  if (display != nullptr) {
    LetGoOfKeysDown(display);
    XCloseDisplay(display);
  }
  _exit(0);
}

}  // namespace

LeftKeysGuard::LeftKeysGuard(const char* display_name) {
  int fds[2] = {-1, -1};
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  // Made before the fork: the guard does nothing but wait until the program is gone.
  const std::string name = display_name != nullptr ? display_name : "";
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[1]);
    Guard(fds[0], name);
  }
  close(fds[0]);
  if (pid_ < 0) {
    close(fds[1]);
    return;
  }
  goodbye_fd_ = fds[1];
}

LeftKeysGuard::~LeftKeysGuard() {
  if (goodbye_fd_ < 0) return;
  [[maybe_unused]] const ssize_t written = write(goodbye_fd_, &kGoodbye, 1);
  close(goodbye_fd_);
  waitpid(pid_, nullptr, 0);
}

}  // namespace platform::x11
