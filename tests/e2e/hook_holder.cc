// A copy of the main program for the end-to-end tests of what another process holding the
// hook library does to the desktop: it starts on the road named by its first argument
// (Windows31, Windows95, WindowsNT) on the X server of DISPLAY, loads the hook library and
// listens to every key. It writes "R " and what loading answered (0, or -1 when another copy
// holds the library; it then ends with status 1), then "K " and the key code of every key-down
// its main window is told of. With "type COUNT DELAY" it also types COUNT characters (capitals
// among them, so that Shift is held often) with that per-key delay, and writes "T" once typing
// has begun. SIGTERM ends it the way the program ends.
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "platform/backend.h"
#include "platform/messages.h"
#include "tests/e2e/main_program.h"

namespace {

volatile std::sig_atomic_t ending = 0;

void OnTerminate(int) { ending = 1; }

void Say(const std::string& line) {
  const std::string out = line + "\n";
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, out.data(), out.size());
}

std::string TextOf(std::size_t count) {
  constexpr std::string_view kPattern = "AbCdEfGhIjKlMnOpQrStUvWxYz";
  std::string text;
  while (text.size() < count) text += kPattern[text.size() % kPattern.size()];
  return text;
}

int Run(const e2e::Road& road, std::size_t typed, std::uint32_t delay) {
  if (platform::InstallChosenDesktop().BackendName() != "x11") return 2;
  e2e::MainProgram program(road, QM_PROGRAM_DIR);
  const std::int16_t answer = program.Start();
  Say("R " + std::to_string(answer));
  if (answer != 0) return 1;
  program.Listen();
  if (typed > 0) {
    program.TypeIt(TextOf(typed), platform::kNoWindow, delay);
    Say("T");
  }
  std::size_t said = 0;
  while (ending == 0) {
    platform::DispatchPostedMessages();
    if (program.typing()) program.TypingTick();
    const auto& downs = program.reported_downs();
    for (; said < downs.size(); ++said) {
      char code[8] = {};
      std::snprintf(code, sizeof code, "%04X", unsigned{downs[said]});
      Say(std::string("K ") + code);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  program.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const e2e::Road* road = argc >= 2 ? e2e::FindRoad(argv[1]) : nullptr;
  const bool typing = argc == 5 && std::string_view(argv[2]) == "type";
  if (road == nullptr || (argc != 2 && !typing)) {
    std::fprintf(stderr, "usage: %s Windows31|Windows95|WindowsNT [type COUNT DELAY]\n", argv[0]);
    return 2;
  }
  struct sigaction action {};
  action.sa_handler = OnTerminate;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  const std::size_t typed = typing ? std::strtoul(argv[3], nullptr, 10) : 0;
  const auto delay = static_cast<std::uint32_t>(typing ? std::strtoul(argv[4], nullptr, 10) : 0);
  return Run(*road, typed, delay);
}
