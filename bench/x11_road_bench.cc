// The speed of the whole keyboard road on a real X server: the main program's binding of the
// hook library on each road of the system, the real QM16DLL and QM32DLL of the program folder,
// xterm as the target. Run it on an X server of its own: bench/run-x11-bench.sh.
// - Characters per second for a 5,000-character text typed by each build through Type It
//   (HookDisplayText and the typing timer), side by side with `xdotool type --delay 0` on the
//   same text, each checked to have arrived byte for byte.
// - The delay the hook adds to every key press: 1,000 presses by xdotool into xterm with no
//   program running, and with the program's keyboard filter installed, quiet (every key
//   passes unreported) and listening (every key reported to the main window and answered),
//   from the server's taking the key to the terminal's getting it: median and 99th percentile.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "bench/throughput.h"
#include "bench/x11_key_delay_probe.h"
#include "bench/x11_server_pace.h"
#include "dll32/hook_messages.h"
#include "platform/backend.h"
#include "platform/desktop.h"
#include "platform/hooks.h"
#include "platform/messages.h"
#include "platform/trace_steps.h"
#include "tests/e2e/main_program.h"
#include "tests/x11/x11_programs.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using platform::x11::testing::DelayFigures;
using platform::x11::testing::FiguresOf;
using platform::x11::testing::Program;
using platform::x11::testing::RunProgram;
using platform::x11::testing::Terminal;

constexpr std::size_t kTextLength = 5000;
constexpr std::size_t kLineLength = 78;  // and CR LF: 80 bytes a line
constexpr int kKeyPresses = 1000;
// Each road types the text this often; the median run counts, as other work on the machine
// slows single runs.
constexpr int kRuns = 11;

// The program's event loop: it sleeps until a message is posted or sent to one of our windows
// (the key watcher's reports among them) or the typing timer's next tick is due.
class MessageLoop {
 public:
  MessageLoop() {
    platform::SetPostedMessageWakeup([this] {
      {
        std::lock_guard lock(mutex_);
        woken_ = true;
      }
      wake_.notify_one();
    });
  }
  ~MessageLoop() { platform::SetPostedMessageWakeup(nullptr); }

  // Runs until the condition holds or the time is up; answers the condition.
  template <typename Condition>
  bool RunUntil(Condition condition, std::chrono::milliseconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    for (;;) {
      platform::DispatchPostedMessages();
      if (condition()) return true;
      if (Clock::now() >= end) return false;
      std::unique_lock lock(mutex_);
      wake_.wait_for(lock, 1ms, [this] { return woken_; });
      woken_ = false;
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
};

// Printable ASCII in lines, so that every road types the same keys.
std::string BenchText() {
  std::string text;
  for (std::size_t i = 0; text.size() < kTextLength; ++i) {
    text += text.size() % (kLineLength + 2) == kLineLength
                ? std::string("\r\n")
                : std::string(1, static_cast<char>(' ' + (i * 7) % 95));
  }
  text.resize(kTextLength);
  return text;
}

std::string Without(std::string text, char dropped) {
  std::erase(text, dropped);
  return text;
}

// The time from the start of typing until the terminal holds every byte expected.
template <typename Type>
Throughput Measure(MessageLoop& loop, const Terminal& terminal, std::size_t characters,
                   const std::string& expected, Type type) {
  const Clock::time_point start = Clock::now();
  platform::TraceStep("bench: typing starts");
  type();
  platform::TraceStep("bench: the program has typed");
  loop.RunUntil([&] { return terminal.Contents().size() >= expected.size(); }, 120s);
  const std::chrono::duration<double> elapsed = Clock::now() - start;
  platform::TraceStep("bench: last byte in the terminal's file");
  loop.RunUntil([] { return false; }, 50ms);  // bytes beyond those expected would show
  return {static_cast<double>(characters) / elapsed.count(), terminal.Contents() == expected};
}

Throughput MeasureXdotool(MessageLoop& loop, const std::string& text) {
  // xdotool types a line end as Linefeed, which the raw terminal takes as LF.
  const std::string typed = Without(text, '\r');
  std::vector<Throughput> runs;
  for (int run = 0; run < kRuns; ++run) {
    Terminal terminal;
    RunProgram({"xdotool", "windowfocus", "--sync", std::to_string(terminal.window())});
    runs.push_back(Measure(loop, terminal, text.size(), typed, [&] {
      RunProgram({"xdotool", "type", "--delay", "0", "--file", "-"}, typed);
    }));
  }
  return Median(runs);
}

bool FocusOn(MessageLoop& loop, platform::HWND window) {
  platform::SetFocus(window);
  return loop.RunUntil([window] { return platform::GetFocus() == window; }, 5s);
}

Throughput MeasureRoad(MessageLoop& loop, const e2e::Road& road, const std::string& text) {
  const std::string expected = Without(text, '\n');
  std::vector<Throughput> runs;
  platform::InstallChosenDesktop();
  {
    e2e::MainProgram program(road, QM_PROGRAM_DIR);
    if (program.Start() != 0) {
      std::fprintf(stderr, "%s: the hook library could not be loaded\n", road.name);
      return {};
    }
    for (int run = 0; run < kRuns; ++run) {
      Terminal terminal;
      FocusOn(loop, terminal.window());
      program.Listen();
      runs.push_back(Measure(loop, terminal, text.size(), expected, [&] {
        program.TypeIt(text, terminal.window());
        loop.RunUntil([&] { return program.TypingTick(); }, 120s);
      }));
    }
  }
  platform::InstallDesktop(nullptr);
  return Median(runs);
}

DelayFigures MeasureKeyDelay(MessageLoop& loop) {
  Terminal terminal;
  RunProgram({"xdotool", "windowfocus", "--sync", std::to_string(terminal.window())});
  std::vector<double> delays;
  {
    platform::x11::testing::KeyDelayProbe probe(terminal.window());
    std::vector<std::string> argv = {"xdotool", "key", "--delay", "2"};
    for (int i = 0; i < kKeyPresses; ++i) argv.push_back("a");
    Program user(argv);
    loop.RunUntil([&] { return probe.delays_ms().size() >= kKeyPresses; }, 60s);
    user.Wait(60s);
    loop.RunUntil([] { return false; }, 100ms);
    delays = probe.delays_ms();
  }
  return FiguresOf(std::move(delays));
}

// With the program of the road running, its filter installed and the key state set.
DelayFigures MeasureKeyDelayWithTheHook(MessageLoop& loop, const e2e::Road& road,
                                        std::int16_t state, int& reported) {
  platform::InstallChosenDesktop();
  DelayFigures figures;
  {
    e2e::MainProgram program(road, QM_PROGRAM_DIR);
    if (program.Start() != 0) return {};
    program.library().HookSetFSMState(state);
    figures = MeasureKeyDelay(loop);
    reported = static_cast<int>(program.reported_downs().size());
  }
  platform::InstallDesktop(nullptr);
  return figures;
}

// aim 0: the figure has none.
void PrintThroughput(const char* road, const Throughput& figures, double xdotool, double aim) {
  std::printf("  %-34s %8.0f chars/s  %5.1fx xdotool  %-26s  %s\n", road,
              figures.characters_per_second,
              xdotool > 0 ? figures.characters_per_second / xdotool : 0.0,
              aim > 0 ? BesideAim(figures, aim).c_str() : "",
              figures.every_byte ? "every byte arrived" : "BYTES MISSING OR WRONG");
}

void PrintDelay(const char* what, const DelayFigures& figures) {
  std::printf("  %-52s median %6.3f ms  99th percentile %6.3f ms  (%zu keys)\n", what,
              figures.median, figures.p99, figures.keys);
}

int RunBench() {
  MessageLoop loop;
  const std::string text = BenchText();
  std::printf("Typing a %zu-character text into xterm through Type It (median of %d runs)\n",
              text.size(), kRuns);
  const Throughput xdotool = MeasureXdotool(loop, text);
  PrintThroughput("xdotool type --delay 0", xdotool, xdotool.characters_per_second, 0);
  bool complete = xdotool.every_byte;
  // What the server itself takes for the text's key events: the best any road can do here.
  const double server_ms = x11_bench::ServerPace(Without(text, '\n'), kRuns).count();
  PrintThroughput(
      "the X server's own pace (XTest alone)",
      {server_ms > 0 ? 1000.0 * static_cast<double>(text.size()) / server_ms : 0, server_ms > 0},
      xdotool.characters_per_second, 0);
  for (const e2e::Road& road : e2e::AllRoads()) {
    const Throughput figures = MeasureRoad(loop, road, text);
    const bool qm32 = road.build == engine::HookLibrary::Build::kQM32DLL;
    const std::string name =
        std::string(qm32 ? "QM32DLL" : "QM16DLL") + " (" + road.name + " road)";
    PrintThroughput(name.c_str(), figures, xdotool.characters_per_second,
                    qm32 ? kQM32RoadAim : kJournalRoadAim);
    complete = complete && figures.every_byte;
  }

  std::printf("Delay the keyboard hook adds to a key press (%d presses by xdotool into xterm)\n",
              kKeyPresses);
  PrintDelay("no program running", MeasureKeyDelay(loop));
  for (const e2e::Road& road : e2e::AllRoads()) {
    if (road.variant == platform::SystemVariant::kWindows31) continue;  // the build of 95's
    int reported = 0;
    const std::string quiet = std::string(road.name) + ": filter installed, quiet";
    PrintDelay(quiet.c_str(),
               MeasureKeyDelayWithTheHook(loop, road, hook_library::FSM_QUIET, reported));
    const DelayFigures listening =
        MeasureKeyDelayWithTheHook(loop, road, hook_library::FSM_LISTEN, reported);
    const std::string told = std::string(road.name) + ": listening, " + std::to_string(reported) +
                             " keys reported and answered";
    PrintDelay(told.c_str(), listening);
  }
  return complete ? 0 : 1;
}

}  // namespace

int main() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::fprintf(stderr, "x11_road_bench needs an X server: run it with bench/run-x11-bench.sh\n");
    return 2;
  }
  return RunBench();
}
