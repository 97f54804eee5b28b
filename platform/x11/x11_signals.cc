#include "platform/x11/x11_signals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>

namespace platform::x11 {
namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

std::atomic<int> signal_write_fd{-1};
int signal_read_fd = -1;
std::array<std::atomic<int>, SignalGuard::kConnectionSlots> crash_fds = {-1, -1, -1, -1};
struct sigaction previous_stop {};
struct sigaction previous_continue {};
std::array<struct sigaction, 32> previous_crash{};

void Notify(char what) {
  const int fd = signal_write_fd.load();
  if (fd >= 0) {
    [[maybe_unused]] const ssize_t written = write(fd, &what, 1);
  }
}

void OnStop(int) {
  if (signal_write_fd.load() >= 0) {
    Notify(SignalGuard::kStopRequested);
    return;
  }
  // No watcher to let go of the keyboard: stop as usual.
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
}

void OnContinue(int) { Notify(SignalGuard::kContinued); }

void OnCrash(int number, siginfo_t* info, void*) {
  for (auto& fd : crash_fds) {
    const int connection = fd.load();
    if (connection >= 0) shutdown(connection, SHUT_RDWR);
  }
  sigaction(number, &previous_crash[static_cast<std::size_t>(number)], nullptr);
  // A fault comes again when the instruction is retried; a sent signal is sent again.
  if (info == nullptr || info->si_code <= 0) raise(number);
}

void Install(int number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(number, &action, previous);
}

}  // namespace

SignalGuard::SignalGuard() {
  int fds[2] = {-1, -1};
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    signal_read_fd = fds[0];
    signal_write_fd = fds[1];
  }
  Install(SIGTSTP, OnStop, &previous_stop);
  Install(SIGCONT, OnContinue, &previous_continue);
  for (int number : kCrashSignals) {
    struct sigaction action {};
    action.sa_sigaction = OnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    sigaction(number, &action, &previous_crash[static_cast<std::size_t>(number)]);
  }
}

SignalGuard::~SignalGuard() {
  for (int number : kCrashSignals) {
    sigaction(number, &previous_crash[static_cast<std::size_t>(number)], nullptr);
  }
  sigaction(SIGTSTP, &previous_stop, nullptr);
  sigaction(SIGCONT, &previous_continue, nullptr);
  const int write_fd = signal_write_fd.exchange(-1);
  if (write_fd >= 0) close(write_fd);
  if (signal_read_fd >= 0) close(signal_read_fd);
  signal_read_fd = -1;
  for (auto& fd : crash_fds) fd = -1;
}

int SignalGuard::fd() const { return signal_read_fd; }

void SignalGuard::StopNow() { kill(getpid(), SIGSTOP); }

void SignalGuard::CutOnCrash(int slot, int connection_fd) {
  if (slot >= 0 && slot < kConnectionSlots)
    crash_fds[static_cast<std::size_t>(slot)] = connection_fd;
}

}  // namespace platform::x11
