// Automatic replacement on a real X server, as a user meets it: QUILLMRK with QM5LINK in a
// folder of its own, a 10,000-entry dictionary open, xterm as the program the user types in,
// the user's keys made with XTest. Run it on an X server of its own: bench/run-link-bench.sh
// --x11 [--openbox].
//
//   link_road_bench [QUILLMRK]
//
// - Space to the last byte: from the release of the Space that ends a keyword to the last
//   byte of its 200-character replacement in the terminal, pasted (UseClipboard=1) and typed
//   (UseClipboard=0); 20 runs each, median and worst, every run's bytes checked in order (the
//   Space after the text). The steps of the median paste as the program traces them
//   (QM_TRACE_FILE): the selection request, the bytes sent, the target's read.
// - The delay of an ordinary key: from the X server taking the press to the terminal getting
//   it, over 1,000 presses, with AutoReplace on and off in one run; median and 99th percentile.
#include <X11/keysym.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/app_bench_dictionary.h"
#include "bench/poll_until.h"
#include "bench/step_trace.h"
#include "bench/timing_summary.h"
#include "bench/x11_key_delay_probe.h"
#include "bench/x_focus.h"
#include "bench/x_test_keys.h"
#include "bench/xterm_file_target.h"
#include "engine/dictionary_list.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/x11/x11_connection.h"
#include "tests/x11/x11_programs.h"

namespace {

namespace fs = std::filesystem;
using app_bench::Clock;
using app_bench::Milliseconds;
using app_bench::PollUntil;
using platform::x11::testing::Program;
using namespace std::chrono_literals;

constexpr int kFillerEntries = 10000;
constexpr int kReplacementRuns = 20;
constexpr int kDelayPresses = 1000;
constexpr std::string_view kKeyword = "rpl";
constexpr auto kKeyPause = 60ms;
constexpr auto kStepPause = 300ms;
constexpr auto kSettle = 2000ms;

// 200 characters the terminal writes as they are, pasted or typed.
std::string ReplacementText() {
  static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz 0123456789";
  std::string text;
  for (std::size_t i = 0; text.size() < 200; ++i) text += kAlphabet[(i * 7) % kAlphabet.size()];
  return text;
}

void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << contents;
  if (!file.flush()) throw platform::Exception("Cannot write " + path);
}

// QUILLMRK, its hook libraries and QM5LINK beside its settings and its dictionary.
class LinkProgramFolder {
 public:
  explicit LinkProgramFolder(const std::string& program) {
    std::string pattern = (fs::temp_directory_path() / "quillmark-link-bench.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw platform::Exception("Cannot make " + pattern);
    work_ = pattern;
    folder_ = work_ + "/program";
    fs::create_directories(folder_);
    const fs::path source = fs::path(program).parent_path();
    fs::copy_file(program, folder_ + "/QUILLMRK");
    for (const char* library : {"QM16DLL.so", "QM32DLL.so", "QM5LINK.so"}) {
      fs::copy_file(source / library, fs::path(folder_) / library);
    }
    engine::TDictionaryList dictionary;
    dictionary.AddItem(app_bench::MakeItem(kKeyword, "Bench entry", ReplacementText()));
    for (int i = 1; i <= kFillerEntries; ++i) {
      char keyword[32];
      std::snprintf(keyword, sizeof keyword, "entry%05d", i);
      dictionary.AddItem(app_bench::MakeItem(keyword, "Bench entry",
                                             std::string("Text of ") + keyword + ", a line."));
    }
    const std::string dictionary_path = folder_ + "/LINK.QMD";
    platform::TFileStream file(dictionary_path, platform::TFileStream::Mode::kCreate);
    dictionary.SaveToStream(file);
    WriteFile(folder_ + "/PAGES.CFG", dictionary_path + "\r\n");
    WriteFile(folder_ + "/HISTORY.CFG", dictionary_path + "\r\n");
  }
  ~LinkProgramFolder() {
    std::error_code ignored;
    fs::remove_all(work_, ignored);
  }
  LinkProgramFolder(const LinkProgramFolder&) = delete;
  LinkProgramFolder& operator=(const LinkProgramFolder&) = delete;

  void WriteSettings(bool auto_replace, bool use_clipboard) const {
    WriteFile(folder_ + "/QUILLMRK.INI",
              std::string("[Preferences]\r\nNoConfirmExit=1\r\nAutoReplace=") +
                  (auto_replace ? "1" : "0") + "\r\nUseClipboard=" + (use_clipboard ? "1" : "0") +
                  "\r\n");
  }
  std::string program() const { return folder_ + "/QUILLMRK"; }
  const std::string& work() const { return work_; }

 private:
  std::string work_;
  std::string folder_;
};

bool FocusOn(Display* display, Window window) {
  app_bench::RequestFocus(display, window);
  return PollUntil([&] { return app_bench::FocusedWindow(display) == window; }, 5s, 1ms)
      .has_value();
}

struct Figures {
  std::vector<double> paste_ms;
  std::vector<std::vector<app_bench::TracedStep>> paste_steps;
  std::vector<double> keys_ms;
  platform::x11::testing::DelayFigures delay_on;
  platform::x11::testing::DelayFigures delay_off;
  int failures = 0;
};

void Fail(Figures& figures, const std::string& what) {
  std::fprintf(stderr, "link_road_bench: FAILED: %s\n", what.c_str());
  ++figures.failures;
}

std::unique_ptr<Program> Start(const LinkProgramFolder& folder) {
  auto program = std::make_unique<Program>(std::vector<std::string>{folder.program()},
                                           std::string(), Program::Errors::kShown);
  std::this_thread::sleep_for(kSettle);
  return program;
}

// The keyword typed, then Space: from the Space's release to the last byte of the text.
void MeasureReplacements(Display* display, const LinkProgramFolder& folder,
                         app_bench::StepTrace& trace, bool use_clipboard, Figures& figures) {
  folder.WriteSettings(true, use_clipboard);
  const auto program = Start(folder);
  const app_bench::XtermFileTarget terminal(folder.work(), use_clipboard ? "paste" : "keys");
  std::vector<double>& runs = use_clipboard ? figures.paste_ms : figures.keys_ms;
  // The keyword, three erasing backspaces (DEL in a raw terminal), the text and the Space.
  const std::string expected =
      std::string(kKeyword) + std::string(kKeyword.size(), '\x7f') + ReplacementText() + " ";
  const std::size_t bytes = expected.size();
  for (int run = 0; run < kReplacementRuns; ++run) {
    if (!FocusOn(display, terminal.window())) return Fail(figures, "the terminal got no focus");
    std::this_thread::sleep_for(kStepPause);
    const std::size_t before = terminal.Size();
    app_bench::TypeWord(display, kKeyword, kKeyPause);
    std::this_thread::sleep_for(kKeyPause);
    app_bench::PressKey(display, XK_space);
    std::this_thread::sleep_for(kKeyPause);
    trace.TakeNew();
    const Clock::time_point released = Clock::now();
    app_bench::ReleaseKey(display, XK_space);
    const auto arrived = PollUntil([&] { return terminal.Size() >= before + bytes; }, 10s, 50us);
    if (!arrived) {
      Fail(figures, std::to_string(terminal.Size() - before) + " of " + std::to_string(bytes) +
                        " bytes arrived");
      continue;
    }
    runs.push_back(Milliseconds(*arrived - released));
    std::this_thread::sleep_for(kStepPause);
    const std::string contents = terminal.Contents();
    if (contents.size() != before + bytes) {
      Fail(figures, "more bytes arrived than expected");
    } else if (contents.compare(before, bytes, expected) != 0) {
      Fail(figures, "the bytes arrived out of order: " + contents.substr(before));
    }
    if (use_clipboard) {
      std::vector<app_bench::TracedStep> steps = trace.TakeNew();
      steps.push_back({released, "bench: Space released"});
      steps.push_back({*arrived, "bench: last byte in the terminal's file"});
      figures.paste_steps.push_back(std::move(steps));
    }
  }
}

// Ordinary keys (words that are no keyword, then a space), each press watched.
platform::x11::testing::DelayFigures MeasureKeyDelay(Display* display,
                                                     const LinkProgramFolder& folder,
                                                     bool auto_replace, Figures& figures) {
  folder.WriteSettings(auto_replace, false);
  const auto program = Start(folder);
  const app_bench::XtermFileTarget terminal(folder.work(), auto_replace ? "on" : "off");
  if (!FocusOn(display, terminal.window())) {
    Fail(figures, "the terminal got no focus");
    return {};
  }
  std::this_thread::sleep_for(kStepPause);
  platform::x11::testing::KeyDelayProbe probe(terminal.window());
  static constexpr std::string_view kWords = "the quick brown fox jumps over the lazy dog ";
  for (int i = 0; i < kDelayPresses; ++i) {
    const char ch = kWords[static_cast<std::size_t>(i) % kWords.size()];
    app_bench::TapKey(display, ch == ' ' ? XK_space : static_cast<KeySym>(ch), 5ms);
    std::this_thread::sleep_for(15ms);
  }
  std::this_thread::sleep_for(kStepPause);
  return platform::x11::testing::FiguresOf(probe.delays_ms());
}

void PrintFigures(const Figures& figures, Display* display) {
  std::printf("QM5LINK end to end on %s, %s window manager; %d entries\n", std::getenv("DISPLAY"),
              app_bench::HasWindowManager(display) ? "with a" : "without a", kFillerEntries + 1);
  for (const auto& [what, values] :
       {std::pair{"Space release to last byte, paste (200 chars)", &figures.paste_ms},
        std::pair{"Space release to last byte, keys (200 chars)", &figures.keys_ms}}) {
    const app_bench::Summary summary = app_bench::Summarize(*values);
    std::printf("  %-48s runs %3zu  median %7.1f ms  worst %7.1f ms  (aim 100 ms)  %s\n", what,
                summary.runs, summary.median, summary.worst,
                summary.runs == 0      ? "NOT MEASURED"
                : summary.median < 100 ? "within aim"
                                       : "NOT within aim");
  }
  if (!figures.paste_steps.empty()) {
    // The run whose last byte came at the median.
    std::size_t median = 0;
    std::vector<double> sorted = figures.paste_ms;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < figures.paste_ms.size(); ++i) {
      if (figures.paste_ms[i] == sorted[sorted.size() / 2]) median = i;
    }
    if (median < figures.paste_steps.size()) {
      std::printf("  steps of the median paste (%.1f ms):\n", figures.paste_ms[median]);
      app_bench::PrintSteps(figures.paste_steps[median], "    ");
    }
  }
  std::printf("  %-48s keys %4zu  median %7.3f ms  p99 %7.3f ms\n", "key delay, AutoReplace off",
              figures.delay_off.keys, figures.delay_off.median, figures.delay_off.p99);
  std::printf("  %-48s keys %4zu  median %7.3f ms  p99 %7.3f ms\n", "key delay, AutoReplace on",
              figures.delay_on.keys, figures.delay_on.median, figures.delay_on.p99);
  std::printf("  %-48s median %+7.3f ms  (aim under 0.2 ms)\n", "added by QM5LINK",
              figures.delay_on.median - figures.delay_off.median);
  if (figures.failures > 0) std::printf("  %d runs FAILED (see stderr)\n", figures.failures);
}

int RunBench(const std::string& program) {
  auto connection = platform::x11::Connection::Open();
  if (connection == nullptr || !app_bench::HasXTest(connection->display())) {
    std::fprintf(stderr, "link_road_bench: no X server with XTest at %s\n", std::getenv("DISPLAY"));
    return 2;
  }
  Display* display = connection->display();
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("LC_ALL", "C", 1);
  const LinkProgramFolder folder(program);
  Figures figures;
  app_bench::StepTrace trace(folder.work());
  MeasureReplacements(display, folder, trace, true, figures);
  MeasureReplacements(display, folder, trace, false, figures);
  figures.delay_off = MeasureKeyDelay(display, folder, false, figures);
  figures.delay_on = MeasureKeyDelay(display, folder, true, figures);
  PrintFigures(figures, display);
  return figures.failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "usage: %s [QUILLMRK], on an X server (bench/run-link-bench.sh --x11)\n",
                 argv[0]);
    return 2;
  }
  try {
    return RunBench(argc == 2 ? argv[1] : QM_PROGRAM_DIR "/QUILLMRK");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "link_road_bench: %s\n", error.what());
    return 1;
  }
}
