// Typing speed on a real X server, with xterm as the target (run it on an X server of its
// own: tests/x11/with-xvfb.sh build/.../bench/x11_typing_bench):
// - characters per second for a 5,000-character text typed by each road of the hook
//   library (keybd_event bursts, as the 32-bit build types; journal playback without delay,
//   as the 16-bit build does) and by each build of the hook library itself from Type It until
//   typing has drained, side by side with `xdotool type --delay 0` on the same text, each
//   checked to have arrived byte for byte;
// - the delay the keyboard hook adds to every key press: 1,000 key presses by xdotool, with
//   and without the hook installed, from the server's taking the key to the terminal's
//   getting it (median and 99th percentile).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/throughput.h"
#include "bench/x11_key_delay_probe.h"
#include "dll32/hook_messages.h"
#include "platform/desktop.h"
#include "platform/hooks.h"
#include "platform/messages.h"
#include "platform/x11/x11_desktop.h"
#include "tests/dll32/hook_library_under_test.h"
#include "tests/x11/engine_like_typing.h"
#include "tests/x11/x11_programs.h"

namespace platform::x11::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kTextLength = 5000;
constexpr int kLineLength = 78;  // and CR LF: 80 bytes a line
constexpr int kKeyPresses = 1000;
// Each road types the text this often; the median run counts, as other work on the machine
// slows single runs.
constexpr int kRuns = 11;

// Printable ASCII in lines, so that every road types the same keys.
std::string BenchText() {
  std::string text;
  int column = 0;
  for (std::size_t i = 0; text.size() < kTextLength; ++i) {
    if (column == kLineLength) {
      text += "\r\n";
      column = 0;
      continue;
    }
    text += static_cast<char>(' ' + (i * 7) % 95);
    ++column;
  }
  text.resize(kTextLength);
  return text;
}

std::string WithoutLf(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c != '\n') result += c;
  }
  return result;
}

std::string WithoutCr(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c != '\r') result += c;
  }
  return result;
}

std::unique_ptr<Desktop> OpenDesktop() {
  std::unique_ptr<Desktop> desktop = X11Desktop::Open();
  if (!desktop) {
    std::fprintf(stderr, "x11_typing_bench: the X11 desktop does not open\n");
    std::exit(2);
  }
  return desktop;
}

class InstalledDesktop {
 public:
  InstalledDesktop() : previous_(InstallDesktop(OpenDesktop())) {}
  ~InstalledDesktop() { InstallDesktop(std::move(previous_)); }

 private:
  std::unique_ptr<Desktop> previous_;
};

// The terminal gets what the text holds; the line ends as CR, or as LF from xdotool, which
// types a line end as Linefeed.
template <typename Type>
Throughput MeasureOnce(const std::string& text, const std::string& expected, const Type& type) {
  Terminal terminal;
  SetFocus(terminal.window());
  PumpUntil([&] { return GetFocus() == terminal.window(); }, 5s);
  RunProgram({"xdotool", "windowfocus", "--sync", std::to_string(terminal.window())});
  const Clock::time_point start = Clock::now();
  type();
  PumpUntil([&] { return terminal.Contents().size() >= expected.size(); }, 120s);
  const std::chrono::duration<double> elapsed = Clock::now() - start;
  return {static_cast<double>(text.size()) / elapsed.count(),
          terminal.WaitFor(expected) == expected};
}

template <typename Type>
Throughput Measure(const std::string& text, const std::string& expected, const Type& type) {
  std::vector<Throughput> runs;
  for (int run = 0; run < kRuns; ++run) runs.push_back(MeasureOnce(text, expected, type));
  return Median(runs);
}

// The journal of the 16-bit road: the events served one at a time, without delay.
std::vector<EngineKeyEvent> journal_events;
std::size_t journal_next = 0;
HHOOK journal_hook = 0;

LRESULT Playback(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_GETNEXT) {
    const EngineKeyEvent& event = journal_events[journal_next];
    *reinterpret_cast<EVENTMSG*>(lparam) = {event.message, event.vk, 1, 0, 0};
    return 0;
  }
  if (code == HC_SKIP) {
    if (++journal_next == journal_events.size()) UnhookWindowsHookEx(journal_hook);
    return 0;
  }
  return CallNextHookEx(journal_hook, code, wparam, lparam);
}

LRESULT PassKey(int code, WPARAM vk, LPARAM data) { return CallNextHookEx(0, code, vk, data); }

// The main window of a hook library's road; nothing it is told needs an answer here.
struct QuietMainWindow : WindowProcedure {
  LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return 0; }
};

// A build of the hook library types the text as the main program has it do: Type It with
// the terminal as the target, then the typing timer until typing has drained.
Throughput MeasureHookLibrary(hook_library_test::Build build, const std::string& text) {
  hook_library_test::HookLibraryUnderTest library(build);
  QuietMainWindow procedure;
  const OwnWindow main_window(procedure);
  library.InitHooksDll(main_window.handle());
  library.InstallKeyboardFilter(true);
  library.SetFSMState(hook_library::FSM_LISTEN);
  const Throughput figures = Measure(text, WithoutLf(text), [&] {
    library.DisplayText(text, GetFocus(), hook_library::FSM_LISTEN, 0);
    PumpUntil(
        [&] {
          const int state = library.GetFSMState();
          if (state != hook_library::FSM_TYPING && state != hook_library::FSM_ENDTYPING)
            return true;
          library.WaitingForInsertDone();
          return false;
        },
        120s);
  });
  library.InstallKeyboardFilter(false);
  library.UninstallHooksDll(main_window.handle());
  return figures;
}

DelayFigures MeasureKeyDelay() {
  Terminal terminal;
  RunProgram({"xdotool", "windowfocus", "--sync", std::to_string(terminal.window())});
  std::vector<double> delays;
  {
    KeyDelayProbe probe(terminal.window());
    std::vector<std::string> argv = {"xdotool", "key", "--delay", "2"};
    for (int i = 0; i < kKeyPresses; ++i) argv.push_back("a");
    Program user(argv);
    PumpUntil([&] { return probe.delays_ms().size() >= kKeyPresses; }, 60s);
    user.Wait(60s);
    PumpUntil([] { return false; }, 100ms);
    delays = probe.delays_ms();
  }
  return FiguresOf(std::move(delays));
}

// aim 0: the figure has none.
void PrintThroughput(const char* road, const Throughput& figures, double xdotool, double aim = 0) {
  std::printf("  %-44s %9.0f chars/s  %5.1fx xdotool  %-26s  %s\n", road,
              figures.characters_per_second,
              xdotool > 0 ? figures.characters_per_second / xdotool : 0.0,
              aim > 0 ? BesideAim(figures, aim).c_str() : "",
              figures.every_byte ? "every byte arrived" : "BYTES MISSING OR WRONG");
}

int RunBench() {
  const std::string text = BenchText();
  std::printf("Typing a %zu-character text into xterm (median of %d runs)\n", text.size(), kRuns);
  const Throughput xdotool = Measure(text, WithoutCr(text), [&] {
    RunProgram({"xdotool", "type", "--delay", "0", "--file", "-"}, WithoutCr(text));
  });
  PrintThroughput("xdotool type --delay 0", xdotool, xdotool.characters_per_second);
  Throughput bursts;
  Throughput journal;
  {
    const InstalledDesktop desktop;
    const std::vector<EngineKeyEvent> events = EngineLikeEvents(text);
    bursts = Measure(text, WithoutLf(text), [&] { TypeWithKeybdEvent(events); });
    journal = Measure(text, WithoutLf(text), [&] {
      journal_events = events;
      journal_next = 0;
      journal_hook = SetWindowsHookEx(WH_JOURNALPLAYBACK, Playback);
    });
  }
  PrintThroughput("keybd_event bursts (the 32-bit road)", bursts, xdotool.characters_per_second);
  PrintThroughput("journal playback, no delay (the 16-bit road)", journal,
                  xdotool.characters_per_second);
  Throughput qm32;
  Throughput qm16;
  {
    const InstalledDesktop desktop;
    qm32 = MeasureHookLibrary(hook_library_test::Build::k32, text);
    qm16 = MeasureHookLibrary(hook_library_test::Build::k16, text);
  }
  PrintThroughput("QM32DLL, Type It to drained", qm32, xdotool.characters_per_second, kQM32RoadAim);
  PrintThroughput("QM16DLL, Type It to drained", qm16, xdotool.characters_per_second,
                  kJournalRoadAim);

  std::printf("Delay the keyboard hook adds to a key press (%d presses by xdotool)\n", kKeyPresses);
  const DelayFigures without = MeasureKeyDelay();
  DelayFigures with;
  {
    const InstalledDesktop desktop;
    const HHOOK hook = SetWindowsHookEx(WH_KEYBOARD, PassKey);
    with = MeasureKeyDelay();
    UnhookWindowsHookEx(hook);
  }
  for (const auto& [name, figures] :
       {std::pair{"without the hook", without}, {"with the hook", with}}) {
    std::printf("  %-18s median %.3f ms  99th percentile %.3f ms  (%zu keys)\n", name,
                figures.median, figures.p99, figures.keys);
  }
  const bool complete = bursts.every_byte && journal.every_byte && xdotool.every_byte &&
                        qm32.every_byte && qm16.every_byte;
  return complete ? 0 : 1;
}

}  // namespace
}  // namespace platform::x11::testing

int main() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::fprintf(stderr,
                 "x11_typing_bench needs an X server: run it under tests/x11/with-xvfb.sh\n");
    return 2;
  }
  // Each figure shows as soon as it is known, also through a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return platform::x11::testing::RunBench();
}
