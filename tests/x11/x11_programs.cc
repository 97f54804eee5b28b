/*
 * Starts programs with fork and exec, ties them to pipes and collects their output without
 * blocking. A Terminal builds on this: its xterm copies typed bytes into a file of its own folder,
 * and the tests read that file to see what arrived. Waits on terminals go through PumpUntil, which
 * keeps our own windows' messages moving on the calling thread.
 */
#include "tests/x11/x11_programs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/messages.h"

namespace platform::x11::testing {
namespace {

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

std::string UniqueName(const char* what) {
  // One counter serves all names: in process 1234 the first Terminal gets
  // quillmark-terminal-1234-1 and quillmark-xterm-1234-2. The process id keeps test programs
  // running side by side apart.
  static std::atomic<int> counter{0};
  return std::string("quillmark-") + what + "-" + std::to_string(getpid()) + "-" +
         std::to_string(++counter);
}

}  // namespace

Program::Program(const std::vector<std::string>& argv, const std::string& input, Errors errors) {
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  // Closed on exec, so the program keeps only the copies dup2 makes; an inherited writing end
  // would keep its stdin from ever ending.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    throw std::runtime_error("no pipe");
  }
  // Built before the fork, so the child need not allocate memory. The pointers lead into argv, and
  // execvp needs the null at the end.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    if (errors == Errors::kSilenced) dup2(null, STDERR_FILENO);
    execvp(args[0], args.data());
    // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent; Wait then answers 127.
    _exit(127);
  }
  close(null);
  close(in[0]);
  close(out[1]);
  if (!input.empty()) {
    [[maybe_unused]] const ssize_t written = write(in[1], input.data(), input.size());
  }
  close(in[1]);
  output_fd_ = out[0];
  SetNonBlocking(output_fd_);
}

Program::~Program() {
  // Wait sets pid_ to -1 once it has collected the program, so a process id that may be in use
  // again is not signalled.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (output_fd_ >= 0) close(output_fd_);
}

int Program::Wait(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    // Emptied in each round: a program facing a full pipe would block and never end. The read
    // after its end fetches the rest.
    Output();
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      Output();
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(2ms);
  }
  return -1;
}

std::string Program::Output() {
  char buffer[4096];
  ssize_t count = 0;
  // Ends at 0 (the end of the output) or -1 (nothing there yet). output_ keeps growing, so each
  // call answers everything from the start.
  while ((count = read(output_fd_, buffer, sizeof buffer)) > 0) {
    output_.append(buffer, static_cast<std::size_t>(count));
  }
  return output_;
}

std::string RunProgram(const std::vector<std::string>& argv, const std::string& input) {
  Program program(argv, input);
  program.Wait();
  return program.Output();
}

std::unique_ptr<Program> StartFileTerminal(const std::string& path, const std::string& title,
                                           HWND& window) {
  auto xterm = std::make_unique<Program>(std::vector<std::string>{
      "env", "LC_ALL=C.UTF-8", "xterm", "-u8", "-title", title, "-geometry", "80x24+20+20", "-e",
      "sh", "-c", "stty raw -echo && exec cat > '" + path + "'"});
  // Once it is on the screen: a window manager gives a window the focus as it appears. A
  // busy server may turn a client away for a moment: xdotool is asked again then.
  std::string found;
  for (int attempt = 0; attempt < 5 && found.empty(); ++attempt) {
    found = RunProgram({"xdotool", "search", "--sync", "--onlyvisible", "--name", title});
  }
  // xdotool writes one window per line and the first is taken: "4194317\n4194320\n" gives 4194317.
  window = found.empty() ? kNoWindow : std::stoull(found.substr(0, found.find('\n')));
  return xterm;
}

Terminal::Terminal() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / UniqueName("terminal");
  std::filesystem::create_directories(folder);
  path_ = (folder / "typed").string();
  xterm_ = StartFileTerminal(path_, UniqueName("xterm"), window_);
  // The shell creates the file only after stty has succeeded, so once it exists the terminal is in
  // raw mode and keys may be typed.
  PumpUntil([this] { return std::filesystem::exists(path_); });
}

Terminal::~Terminal() {
  // xterm is ended first, while the folder it writes to still exists.
  xterm_.reset();
  std::filesystem::remove_all(std::filesystem::path(path_).parent_path());
}

std::string Terminal::Contents() const {
  std::ifstream file(path_, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

std::string Terminal::WaitFor(const std::string& expected, std::chrono::milliseconds limit) const {
  // Counts bytes, not matches: wrong text of the right length ends the wait too, and the caller's
  // comparison shows it.
  PumpUntil([&] { return Contents().size() >= expected.size(); }, limit);
  // A little longer, so that bytes beyond those expected would show.
  PumpUntil([] { return false; }, 50ms);
  return Contents();
}

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    DispatchPostedMessages();
    // Looked at before the clock, so the condition is tried at least once, even with a limit of
    // zero.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(1ms);
  }
}

}  // namespace platform::x11::testing
