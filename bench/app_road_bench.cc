// The main program QUILLMRK end to end on a real X server, as a user meets it: the program in a
// folder of its own with a dictionary (10,000 entries unless set) open as its page, xterm as the
// program the user works in, the user's keys made with XTest. Run it on an X server of its own:
// bench/run-app-bench.sh [--openbox].
//
//   app_road_bench [QUILLMRK]
//
// QM_BENCH_ENTRIES sets the entries of the page's dictionary (10,000 unless set), for the
// start with a large one.
//
// - Start-up: from starting the program to its main window on the screen.
// - Resident memory (VmRSS) once the start-up has settled.
// - Hot key: from the release of F10 in the terminal to the focus on the program's window with
//   the keyword box.
// - Enter to the last byte: from Enter in the keyword box to the last byte of a 1,000-character
//   entry in the terminal's file, pasted (UseClipboard=1) and typed (UseClipboard=0), each
//   checked byte for byte; and to the first byte.
// Each is repeated; the median and the worst run are printed with the aim. Then the steps of
// the median run of each road, as the program traces them (QM_TRACE_FILE) among the
// benchmark's own: Enter released, the text on the clipboard, the paste key played, the
// terminal's request for the selection, the bytes sent, the first and the last byte.
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/app_bench_dictionary.h"
#include "bench/app_program_folder.h"
#include "bench/poll_until.h"
#include "bench/stall_watchdog.h"
#include "bench/step_trace.h"
#include "bench/timing_summary.h"
#include "bench/x11_server_pace.h"
#include "bench/x_focus.h"
#include "bench/x_shown_window_watch.h"
#include "bench/x_test_keys.h"
#include "bench/x_window_facts.h"
#include "bench/xterm_file_target.h"
#include "platform/exceptions.h"
#include "platform/x11/x11_connection.h"
#include "tests/x11/x11_programs.h"

namespace {

using app_bench::Clock;
using app_bench::Milliseconds;
using app_bench::PollUntil;
using platform::x11::testing::Program;
using namespace std::chrono_literals;

constexpr int kDefaultEntries = 10000;
constexpr int kStartRuns = 7;
constexpr int kTypingRuns = 12;  // for each road of the text
constexpr std::string_view kMainCaption = "Quillmark 5 - ";
// Until the program has read its pages and its memory has settled.
constexpr auto kSettle = 1500ms;
// Between the user's steps: the program sees the new foreground window, the keyword box
// finds its entry, the focus is back where the text went.
constexpr auto kStepPause = 300ms;
constexpr auto kKeyPause = 15ms;
// Far beyond the limits of any one step's waits.
constexpr std::chrono::seconds kStallLimit{120};

// A QUILLMRK process whose main window is on the screen.
struct StartedProgram {
  std::unique_ptr<Program> process;
  double start_ms = 0;
};

std::optional<StartedProgram> StartProgram(const app_bench::ProgramFolder& folder) {
  app_bench::ShownWindowWatch watch;  // listening before the program makes its windows
  const Clock::time_point start = Clock::now();
  auto process = std::make_unique<Program>(std::vector<std::string>{folder.program()},
                                           std::string(), Program::Errors::kShown);
  const auto shown = watch.WaitFor(process->pid(), kMainCaption, 30s);
  if (!shown) {
    std::fprintf(stderr, "QUILLMRK showed no main window\n");
    return std::nullopt;
  }
  return StartedProgram{std::move(process), Milliseconds(shown->when - start)};
}

// VmRSS in megabytes; nothing when the process is gone.
std::optional<double> ResidentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) return std::strtod(line.c_str() + 6, nullptr) / 1024;
  }
  return std::nullopt;
}

// Whether the X focus is on a window of the process, shown. The owner of the last focused
// window is kept, as the focus is asked for every fraction of a millisecond.
class ProgramFocus {
 public:
  ProgramFocus(Display* display, pid_t pid) : display_(display), pid_(pid) {}
  bool operator()() {
    const Window focus = app_bench::FocusedWindow(display_);
    if (focus == None) return false;
    if (focus != last_) {
      last_ = focus;
      last_is_program_ = app_bench::WindowPid(display_, focus) == pid_;
    }
    return last_is_program_ && app_bench::IsOnScreen(display_, focus);
  }

 private:
  Display* display_;
  pid_t pid_;
  Window last_ = None;
  bool last_is_program_ = false;
};

// One road's runs: Enter to the first and to the last byte, and each run's steps.
struct RoadRuns {
  std::vector<double> first_ms;
  std::vector<double> last_ms;
  std::vector<std::vector<app_bench::TracedStep>> steps;
};

struct Measurements {
  std::vector<double> start_ms;
  std::vector<double> resident_mb;
  std::vector<double> hot_key_ms;
  RoadRuns paste;
  RoadRuns keystrokes;
  // The X server's own time for the text's key events sent alone (no program running).
  double server_pace_ms = 0;
  int failures = 0;
};

// What every step of the benchmark works with.
struct Bench {
  const app_bench::ProgramFolder& folder;
  Display* display;
  app_bench::StallWatchdog& watchdog;
  app_bench::StepTrace& trace;
  Measurements figures;
};

void Fail(Measurements& figures, const std::string& what) {
  std::fprintf(stderr, "app_road_bench: %s\n", what.c_str());
  ++figures.failures;
}

void MeasureStartUps(Bench& bench) {
  Measurements& figures = bench.figures;
  bench.folder.WriteSettings(true);
  for (int run = 0; run < kStartRuns; ++run) {
    bench.watchdog.Step("start-up run " + std::to_string(run + 1));
    const auto started = StartProgram(bench.folder);
    if (!started) {
      Fail(figures, "start-up run " + std::to_string(run + 1) + " failed");
      continue;
    }
    figures.start_ms.push_back(started->start_ms);
    std::this_thread::sleep_for(kSettle);
    if (const auto resident = ResidentMegabytes(started->process->pid())) {
      figures.resident_mb.push_back(*resident);
    } else {
      Fail(figures, "QUILLMRK ended during start-up run " + std::to_string(run + 1));
    }
  }
}

bool FocusOn(Display* display, Window window) {
  app_bench::RequestFocus(display, window);
  return PollUntil([&] { return app_bench::FocusedWindow(display) == window; }, 5s, 1ms)
      .has_value();
}

// One expansion: F10 in the terminal, the keyword, Enter; the figures of the hot key and of
// Enter to the first and the last byte are added, with the run's steps.
void ExpandOnce(Display* display, pid_t pid, const app_bench::XtermFileTarget& terminal,
                app_bench::StepTrace& trace, RoadRuns& road, Measurements& figures) {
  if (!FocusOn(display, terminal.window())) return Fail(figures, "the terminal got no focus");
  std::this_thread::sleep_for(kStepPause);

  app_bench::PressKey(display, XK_F10);
  std::this_thread::sleep_for(kKeyPause);
  const Clock::time_point released = Clock::now();
  app_bench::ReleaseKey(display, XK_F10);
  ProgramFocus program_focus(display, pid);
  const auto focused = PollUntil(program_focus, 5s);
  if (!focused) return Fail(figures, "the keyword box got no focus after F10");
  figures.hot_key_ms.push_back(Milliseconds(*focused - released));

  std::this_thread::sleep_for(kKeyPause);
  app_bench::TypeWord(display, app_bench::kThousandKeyword, kKeyPause);
  std::this_thread::sleep_for(kStepPause);

  const std::string text = app_bench::ThousandText();
  const std::size_t before = terminal.Size();
  trace.TakeNew();  // the steps before Enter are not this run's
  const Clock::time_point entered = Clock::now();
  app_bench::PressKey(display, XK_Return);
  app_bench::ReleaseKey(display, XK_Return);
  const Clock::time_point enter_released = Clock::now();
  const auto first = PollUntil([&] { return terminal.Size() > before; }, 20s, 50us);
  const auto arrived =
      PollUntil([&] { return terminal.Size() >= before + text.size(); }, 20s, 50us);
  if (!first || !arrived) {
    return Fail(figures, "only " + std::to_string(terminal.Size() - before) + " of " +
                             std::to_string(text.size()) + " bytes arrived");
  }
  road.first_ms.push_back(Milliseconds(*first - entered));
  road.last_ms.push_back(Milliseconds(*arrived - entered));

  // A moment more, so that bytes beyond those expected would show.
  std::this_thread::sleep_for(100ms);
  const std::string contents = terminal.Contents();
  if (contents.size() != before + text.size() || contents.compare(before, text.size(), text) != 0) {
    Fail(figures, "the terminal received other bytes than the entry's: " +
                      contents.substr(std::min(before, contents.size())));
  }
  if (!PollUntil([&] { return app_bench::FocusedWindow(display) == terminal.window(); }, 5s, 1ms)) {
    Fail(figures, "the focus did not return to the terminal");
  }
  std::vector<app_bench::TracedStep> steps = trace.TakeNew();
  steps.push_back({entered, "bench: Enter pressed"});
  steps.push_back({enter_released, "bench: Enter released"});
  steps.push_back({*first, "bench: first byte in the terminal's file"});
  steps.push_back({*arrived, "bench: last byte in the terminal's file"});
  road.steps.push_back(std::move(steps));
}

void MeasureRoad(Bench& bench, bool use_clipboard) {
  const std::string road = use_clipboard ? "paste" : "keystrokes";
  bench.watchdog.Step("the start for the " + road);
  bench.folder.WriteSettings(use_clipboard);
  const auto started = StartProgram(bench.folder);
  if (!started) return Fail(bench.figures, "QUILLMRK did not start");
  std::this_thread::sleep_for(kSettle);
  const app_bench::XtermFileTarget terminal(bench.folder.work(), road);
  Measurements& figures = bench.figures;
  RoadRuns& runs = use_clipboard ? figures.paste : figures.keystrokes;
  for (int run = 0; run < kTypingRuns; ++run) {
    bench.watchdog.Step(road + " run " + std::to_string(run + 1));
    ExpandOnce(bench.display, started->process->pid(), terminal, bench.trace, runs, figures);
  }
}

// The steps of the run whose last byte came at the median.
void PrintMedianSteps(const char* road, const RoadRuns& runs) {
  if (runs.steps.empty()) return;
  std::vector<std::size_t> order(runs.last_ms.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return runs.last_ms[a] < runs.last_ms[b]; });
  const std::size_t median = order[order.size() / 2];
  std::printf("  steps of the median run, %s (%.1f ms), from Enter pressed:\n", road,
              runs.last_ms[median]);
  app_bench::PrintSteps(runs.steps[median], "    ");
}

struct Row {
  const char* what;
  const std::vector<double>* values;
  const char* unit;
  double aim;
};

void PrintTable(const Measurements& figures, bool window_manager, int entries,
                std::uintmax_t dictionary_bytes) {
  std::printf("QUILLMRK end to end on %s, %s window manager; its page: %d entries (%.1f MB)\n",
              std::getenv("DISPLAY"), window_manager ? "with a" : "without a", entries,
              static_cast<double>(dictionary_bytes) / (1024.0 * 1024.0));
  const Row rows[] = {
      {"start-up to main window shown", &figures.start_ms, "ms", 300},
      {"resident memory after start-up (VmRSS)", &figures.resident_mb, "MB", 80},
      {"F10 release to keyword box focused", &figures.hot_key_ms, "ms", 100},
      {"Enter to first byte, paste (UseClipboard=1)", &figures.paste.first_ms, "ms", 10},
      {"Enter to last byte, paste (UseClipboard=1)", &figures.paste.last_ms, "ms", 10},
      {"Enter to first byte, keys (UseClipboard=0)", &figures.keystrokes.first_ms, "ms", 15},
      {"Enter to last byte, keys (UseClipboard=0)", &figures.keystrokes.last_ms, "ms", 15},
  };
  std::printf("  %-44s %5s %12s %12s %10s  %s\n", "measure", "runs", "median", "worst", "aim",
              "median within aim");
  for (const Row& row : rows) {
    const app_bench::Summary summary = app_bench::Summarize(*row.values);
    if (summary.runs == 0) {
      std::printf("  %-44s %5d %12s %12s %7.0f %s  %s\n", row.what, 0, "-", "-", row.aim, row.unit,
                  "NOT MEASURED");
      continue;
    }
    std::printf("  %-44s %5zu %9.1f %s %9.1f %s %7.0f %s  %s\n", row.what, summary.runs,
                summary.median, row.unit, summary.worst, row.unit, row.aim, row.unit,
                summary.median < row.aim ? "yes" : "NO");
  }
  std::printf("  %-44s %5d %9.1f ms  (the fewest key events of the text, sent alone)\n",
              "X server's own pace, the text's key events", kTypingRuns, figures.server_pace_ms);
  PrintMedianSteps("paste", figures.paste);
  PrintMedianSteps("keys", figures.keystrokes);
  if (figures.failures > 0) std::printf("  %d runs FAILED (see stderr)\n", figures.failures);
}

// The entries of the page's dictionary: QM_BENCH_ENTRIES when it is a number of at least 2.
int DictionaryEntries() {
  const char* set = std::getenv("QM_BENCH_ENTRIES");
  const long entries = set != nullptr ? std::strtol(set, nullptr, 10) : 0;
  return entries >= 2 && entries <= 10'000'000 ? static_cast<int>(entries) : kDefaultEntries;
}

int RunBench(const std::string& program) {
  auto connection = platform::x11::Connection::Open();
  if (connection == nullptr) {
    std::fprintf(stderr, "app_road_bench: no X server answers at %s\n", std::getenv("DISPLAY"));
    return 2;
  }
  Display* display = connection->display();
  if (!app_bench::HasXTest(display)) {
    std::fprintf(stderr, "app_road_bench: the X server has no XTest extension\n");
    return 2;
  }
  // The program on the real display, in the C locale as the road test runs it.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("LC_ALL", "C", 1);

  app_bench::StallWatchdog watchdog(kStallLimit);
  const int entries = DictionaryEntries();
  // One of them is the thousand-character entry.
  const app_bench::ProgramFolder folder(program, entries - 1);
  app_bench::StepTrace trace(folder.work());
  Bench bench{folder, display, watchdog, trace, {}};
  // The keystroke road's floor, measured before any program runs.
  bench.figures.server_pace_ms =
      x11_bench::ServerPace(app_bench::ThousandText(), kTypingRuns).count();
  MeasureStartUps(bench);
  MeasureRoad(bench, true);
  MeasureRoad(bench, false);
  PrintTable(bench.figures, app_bench::HasWindowManager(display), entries,
             std::filesystem::file_size(folder.dictionary()));
  return bench.figures.failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: %s [QUILLMRK]\n", argv[0]);
    return 2;
  }
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::fprintf(stderr, "app_road_bench needs an X server: run it with bench/run-app-bench.sh\n");
    return 2;
  }
  try {
    return RunBench(argc == 2 ? argv[1] : QM_PROGRAM_DIR "/QUILLMRK");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "app_road_bench: %s\n", error.what());
    return 1;
  }
}
