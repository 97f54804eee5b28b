/*
 * Runs a main program against a real X server and gives its keys xterms to land in, whose shells
 * write what arrives to files. A test installs the desktop, starts the program when first asked
 * for it, focuses a terminal and reads that terminal's file back. Waiting goes through PumpUntil,
 * so messages are delivered while a window, a file or a key state is awaited. Teardown drops the
 * program, then the desktop, and checks for keys left down around that.
 */
#include "tests/e2e/e2e_fixture.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dll32/hook_messages.h"
#include "engine/tag_expansion.h"
#include "platform/backend.h"
#include "platform/hooks.h"
#include "platform/streams.h"
#include "platform/x11/x11_keys_down.h"

namespace e2e {
namespace {

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

// A file that can't be opened reads as empty, so callers can ask before the shell has created it.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

// The window of that title, once it is there. A search can fail while a window manager
// reparents windows, so it is made again.
platform::HWND WindowNamed(const std::string& title) {
  platform::HWND window = platform::kNoWindow;
  PumpUntil([&] {
    // xdotool prints one window id to a line, so only the leading digits count: "4194317\n" gives
    // digits = 7 and the id 4194317. Output that is empty or begins with another character means
    // another try; if none succeeds, kNoWindow is returned.
    const std::string found = RunProgram({"xdotool", "search", "--sync", "--name", title});
    const std::size_t digits = found.find_first_not_of("0123456789");
    if (digits == 0 || found.empty()) return false;
    window = std::stoull(found.substr(0, digits));
    return true;
  });
  return window;
}

// An xterm in UTF-8 that runs the shell command.
std::unique_ptr<Program> StartXterm(const std::string& title, const std::string& geometry,
                                    const std::string& command) {
  // -e has to come last among xterm's options, since xterm takes everything after it as the
  // command to run.
  return std::make_unique<Program>(std::vector<std::string>{
      "env", "LC_ALL=C.UTF-8", "INPUTRC=/dev/null", "xterm", "-u8", "-title", title, "-geometry",
      geometry, "-e", "bash", "--norc", "--noprofile", "-c", command});
}

}  // namespace

std::string RoadName(const ::testing::TestParamInfo<Road>& info) { return info.param.name; }

// The process id keeps test processes running side by side apart, the counter the names within one
// process: "line" may become "quillmark-e2e-line-4242-3".
std::string UniqueName(std::string_view what) {
  static std::atomic<int> counter{0};
  return "quillmark-e2e-" + std::string(what) + "-" + std::to_string(getpid()) + "-" +
         std::to_string(++counter);
}

::testing::AssertionResult NoKeyIsDown() {
  ::testing::AssertionResult on_the_server = platform::x11::testing::KeyboardIsClear();
  if (!on_the_server) return on_the_server << " (as the X server sees it)";
  std::string down;
  for (int vk = 1; vk < 256; ++vk) {
    // Only the high bit tells that a key is down now; the low bit is masked out.
    if ((platform::GetAsyncKeyState(vk) & 0x8000) != 0) down += " " + std::to_string(vk);
  }
  if (!down.empty()) {
    return ::testing::AssertionFailure() << "virtual keys down for the program:" << down;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameBytes(std::string_view expected, std::string_view received) {
  if (expected == received) return ::testing::AssertionSuccess();
  // Ends at the first difference or at the end of the shorter text: "ab" against "abc" gives 2. It
  // never exceeds either size, so the substr calls below stay in range.
  std::size_t at = 0;
  while (at < expected.size() && at < received.size() && expected[at] == received[at]) ++at;
  const auto around = [at](std::string_view bytes) {
    // Up to 16 bytes before the difference and, with the 40-byte length, at least 24 from it on.
    const std::size_t from = at < 16 ? 0 : at - 16;
    return ::testing::PrintToString(std::string(bytes.substr(from, 40)));
  };
  return ::testing::AssertionFailure()
         << "the bytes differ first at " << at << " of " << expected.size() << " expected ("
         << received.size() << " received): expected " << around(expected) << ", received "
         << around(received);
}

void ReleaseKeysLeftDown() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  platform::x11::LetGoOfKeysDown(display);
  XCloseDisplay(display);
}

void X11Road::SetUp() {
  if (!HasDisplay()) GTEST_SKIP() << "no X display";
  // Opens the tests' own connection before any key is typed: opened while a burst has the
  // server, it would wait for the server holding Xlib's global lock, which the burst needs.
  platform::x11::testing::KeyboardIsClear();
  ASSERT_EQ(platform::InstallChosenDesktop().BackendName(), "x11");
}

void X11Road::TearDown() {
  // GoogleTest calls TearDown even when SetUp has skipped, so the display is checked here again.
  if (!HasDisplay()) return;
  program_.reset();
  // The last burst lets go of its keys once it has ended.
  PumpUntil([] { return static_cast<bool>(NoKeyIsDown()); }, 2s);
  EXPECT_TRUE(NoKeyIsDown());
  platform::InstallDesktop(nullptr);
  EXPECT_TRUE(platform::x11::testing::KeyboardIsClear()) << "after the desktop has gone";
  // Comes after the checks: a key left down still fails this test, but does not reach the next.
  ReleaseKeysLeftDown();
}

MainProgram& X11Road::StartedProgram() {
  if (!program_) {
    program_ = std::make_unique<MainProgram>(GetParam(), kProgramFolder);
    EXPECT_EQ(program_->Start(), 0);
    EXPECT_EQ(program_->library().LoadedBuild(), GetParam().build);
  }
  return *program_;
}

MainProgram& X11Road::ListeningIn(platform::HWND window) {
  MainProgram& program = StartedProgram();
  program.Listen();
  EXPECT_TRUE(FocusOn(window));
  return program;
}

platform::HWND X11Road::PressTheHotKeyIn(platform::HWND window) {
  MainProgram& program = ListeningIn(window);
  program.SetHotKey(platform::VK_F10);
  // Counted before the key is pressed, so that a release from an earlier press does not satisfy
  // the wait.
  const int releases = program.trigger_releases();
  Program user({"xdotool", "key", "F10"});
  EXPECT_TRUE(PumpUntil([&] { return program.trigger_releases() > releases; }));
  EXPECT_EQ(program.library().HookGetFSMState(), hook_library::FSM_QUIET);
  return program.released_in();
}

void X11Road::ExpectTypingEndedListening() {
  ASSERT_TRUE(program_);
  EXPECT_TRUE(program_->WaitForTheEndOfTyping());
  EXPECT_EQ(program_->library().HookGetFSMState(), hook_library::FSM_LISTEN);
  EXPECT_TRUE(PumpUntil([] { return static_cast<bool>(NoKeyIsDown()); }, 2s));
}

std::string Expanded(std::string_view text) {
  // The zero byte goes in with the text before expansion, and the result is cut at its first zero;
  // a zero inside the text would end it there too.
  platform::TMemoryStream stream{std::string(text) + '\0'};
  engine::ExpandTags(stream);
  std::string bytes = stream.Bytes();
  return bytes.substr(0, bytes.find('\0'));
}

void FocusAsTheUser(platform::HWND window) {
  RunProgram({"xdotool", "windowactivate", "--sync", std::to_string(window)});
  RunProgram({"xdotool", "windowfocus", "--sync", std::to_string(window)});
}

Terminal::Terminal() {
  folder_ = (std::filesystem::temp_directory_path() / UniqueName("terminal")).string();
  std::filesystem::create_directories(folder_);
  path_ = folder_ + "/typed";
  const std::string title = UniqueName("xterm");
  // The redirection creates the file only once stty has succeeded, so the file's existence shows
  // that the terminal is already raw.
  xterm_ = StartXterm(title, "80x24+20+20", "stty raw -echo && exec cat > '" + path_ + "'");
  window_ = WindowNamed(title);
  PumpUntil([&] { return std::filesystem::exists(path_); });
}

Terminal::~Terminal() {
  // The xterm goes first, because its cat still has the file in this folder open.
  xterm_.reset();
  std::filesystem::remove_all(folder_);
}

std::string Terminal::Contents() const { return ReadFile(path_); }

std::string Terminal::WaitFor(std::string_view expected, std::chrono::milliseconds limit) const {
  // Compares sizes only: wrong bytes of the right length end the wait as well, and the caller
  // compares them.
  PumpUntil([&] { return Contents().size() >= expected.size(); }, limit);
  // A little longer, so that bytes beyond those expected would show.
  PumpUntil([] { return false; }, 50ms);
  return Contents();
}

LineEditorTerminal::LineEditorTerminal() {
  folder_ = (std::filesystem::temp_directory_path() / UniqueName("line")).string();
  std::filesystem::create_directories(folder_);
  path_ = folder_ + "/line";
  const std::string ready = folder_ + "/ready";
  const std::string title = UniqueName("editor");
  // No settings of the user's (INPUTRC): the line editor's own bindings of the terminal's keys.
  const std::string script = "touch '" + ready +
                             "'; IFS= read -r -e line && printf %s \"$line\" > '" + path_ +
                             ".new' && mv '" + path_ + ".new' '" + path_ + "'";
  // The line is written under another name and then moved, so the final path never shows a
  // half-written line. IFS= and -r keep outer blanks and backslashes, and printf adds no newline.
  xterm_ = StartXterm(title, "80x24+40+40", script);
  window_ = WindowNamed(title);
  PumpUntil([&] { return std::filesystem::exists(ready); });
}

LineEditorTerminal::~LineEditorTerminal() {
  xterm_.reset();
  std::filesystem::remove_all(folder_);
}

std::string LineEditorTerminal::WaitForLine(std::chrono::milliseconds limit) const {
  PumpUntil([&] { return std::filesystem::exists(path_); }, limit);
  return ReadFile(path_);
}

}  // namespace e2e
