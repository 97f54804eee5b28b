#include "tests/x11/x11_test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/keyboard_layout.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"

namespace platform::x11::testing {
namespace {

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

std::string UniqueName(const char* what) {
  static std::atomic<int> counter{0};
  return std::string("quillmark-") + what + "-" + std::to_string(getpid()) + "-" +
         std::to_string(++counter);
}

void Key(std::uint8_t vk, bool down) {
  keybd_event(vk, static_cast<std::uint8_t>(MapVirtualKey(vk, MAPVK_VK_TO_VSC) & 0xFF),
              down ? 0 : KEYEVENTF_KEYUP, 0);
}

void Tap(std::uint8_t vk) {
  Key(vk, true);
  Key(vk, false);
}

void TypeByAltNumpad(std::uint8_t character) {
  char digits[8] = {};
  std::snprintf(digits, sizeof digits, "%04d", character);
  Key(VK_MENU, true);
  for (const char* d = digits; *d != '\0'; ++d) {
    Tap(static_cast<std::uint8_t>(VK_NUMPAD0 + (*d - '0')));
  }
  Key(VK_MENU, false);
}

}  // namespace

Program::Program(const std::vector<std::string>& argv, const std::string& input) {
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    throw std::runtime_error("no pipe");
  }
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    execvp(args[0], args.data());
    _exit(127);
  }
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
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (output_fd_ >= 0) close(output_fd_);
}

int Program::Wait(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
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
  while ((count = read(output_fd_, buffer, sizeof buffer)) > 0) {
    output_.append(buffer, static_cast<std::size_t>(count));
  }
  return output_;
}

std::string Run(const std::vector<std::string>& argv, const std::string& input) {
  Program program(argv, input);
  program.Wait();
  return program.Output();
}

Terminal::Terminal() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / UniqueName("terminal");
  std::filesystem::create_directories(folder);
  path_ = (folder / "typed").string();
  const std::string title = UniqueName("xterm");
  xterm_ = std::make_unique<Program>(std::vector<std::string>{
      "env", "LC_ALL=C.UTF-8", "xterm", "-u8", "-title", title, "-geometry", "80x24+20+20", "-e",
      "sh", "-c", "stty raw -echo && exec cat > '" + path_ + "'"});
  const std::string found = Run({"xdotool", "search", "--sync", "--name", title});
  window_ = std::stoull(found.substr(0, found.find('\n')));
  PumpUntil([this] { return std::filesystem::exists(path_); });
}

Terminal::~Terminal() {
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
  PumpUntil([&] { return Contents().size() >= expected.size(); }, limit);
  // A little longer, so that bytes beyond those expected would show.
  PumpUntil([] { return false; }, 50ms);
  return Contents();
}

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    DispatchPostedMessages();
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(1ms);
  }
}

::testing::AssertionResult KeyboardIsClear() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return ::testing::AssertionFailure() << "no display";
  char keys[32] = {};
  XQueryKeymap(display, keys);
  XkbStateRec state{};
  XkbGetState(display, XkbUseCoreKbd, &state);
  XCloseDisplay(display);
  std::string down;
  for (int keycode = 0; keycode < 256; ++keycode) {
    if ((keys[keycode / 8] >> (keycode % 8)) & 1) down += " " + std::to_string(keycode);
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
  SetFocus(window);
  return PumpUntil([window] { return GetFocus() == window; }, 5s);
}

void TypeLikeTheEngine(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == '\n') continue;
    if (byte == '\r') {
      Tap(VK_RETURN);
      continue;
    }
    const std::int16_t scan = VkKeyScan(byte);
    if (scan == -1) {
      TypeByAltNumpad(byte);
      continue;
    }
    const auto vk = static_cast<std::uint8_t>(scan & 0xFF);
    const int shift_state = (scan >> 8) & 0xFF;
    const bool shift = shift_state == 1 || shift_state == 7;
    const bool ctrl_alt = shift_state == 6 || shift_state == 7;
    if (ctrl_alt) Key(VK_CONTROL, true);
    if (shift) Key(VK_SHIFT, true);
    if (ctrl_alt) Key(VK_MENU, true);
    Tap(vk);
    if (ctrl_alt) Key(VK_MENU, false);
    if (shift) Key(VK_SHIFT, false);
    if (ctrl_alt) Key(VK_CONTROL, false);
  }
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
