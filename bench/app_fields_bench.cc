// The fill-in forms of QUILLMRK end to end on a real X server, as a user meets them: xterm as
// the program the user works in, the user's keys made with XTest. Run it on an X server of its
// own: bench/run-app-bench.sh --fields [--openbox] [BUILD_FOLDER].
//
//   app_fields_bench [QUILLMRK]
//
// - Enter on the keyword to the input-field form shown and focused.
// - Next (Alt+N) to the next field's form focused.
// - Type It on the review to the last byte of a 2,000-character completed text in the terminal,
//   pasted (UseClipboard=1) and typed (UseClipboard=0).
// - Enter on the keyword to a pick list of 1,000 items shown and focused.
// Each is repeated; the median and the worst run are printed with the aim.
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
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
#include "bench/timing_summary.h"
#include "bench/x_focus.h"
#include "bench/x_shown_window_watch.h"
#include "bench/x_test_keys.h"
#include "bench/x_window_facts.h"
#include "bench/xterm_file_target.h"
#include "engine/dictionary_list.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/x11/x11_connection.h"
#include "tests/x11/x11_programs.h"

namespace {

using app_bench::Clock;
using app_bench::Milliseconds;
using app_bench::PollUntil;
using platform::x11::testing::Program;
using namespace std::chrono_literals;

// Seven runs fill 14 values for the form and for Next, as both roads measure them, and 7 each for
// paste, keys and the pick list.
constexpr int kDefaultRuns = 7;

// QM_BENCH_RUNS sets the runs of each measure (7 unless set).
int Runs() {
  const char* set = std::getenv("QM_BENCH_RUNS");
  // strtol gives 0 when the value has no leading number, so such a value falls back to 7, as do 0,
  // negatives and 1001; "12x" counts as 12.
  const long runs = set != nullptr ? std::strtol(set, nullptr, 10) : 0;
  return runs >= 1 && runs <= 1000 ? static_cast<int>(runs) : kDefaultRuns;
}
constexpr std::string_view kMainCaption = "Quillmark 5 - ";
// The field's number is appended before matching, so the first form is awaited as "Quillmark Input
// Field #1".
constexpr std::string_view kFieldCaption = "Quillmark Input Field #";
// Captions are matched by their exact start, so both spaces after the first word count.
constexpr std::string_view kReviewCaption = "Quillmark  Text To Type";
constexpr auto kSettle = 1500ms;
constexpr auto kStepPause = 300ms;
// Typing 2,000 characters by keys takes its time.
constexpr auto kArrivalLimit = 30s;
constexpr auto kKeyPause = 15ms;
// Must stay above the waits of one FillOnce, which share a single watchdog step: 5 + 10 + 10 + 10
// + 10 + 30 + 5 = 80 s, plus the short pauses.
constexpr std::chrono::seconds kStallLimit{120};
constexpr std::string_view kFieldsKeyword = "fields";
constexpr std::string_view kPickKeyword = "pick";
constexpr int kPickItems = 1000;

// 2,000 characters once both answers ("a" and "b") are in: lines of 50 with CR LF.
std::string CompletedText() {
  // The first line is "a" and 48 letters with its line end, 51 characters; each later full line
  // adds 50. After 39 line ends the text has 1,951 characters, the last 48 letters bring it to
  // 1,999, and "b" makes 2,000.
  std::string text = "a";
  for (int line = 0; text.size() < 1999; ++line) {
    for (int i = 0; i < 48 && text.size() < 1999; ++i) {
      text += static_cast<char>('a' + (line + i) % 26);
    }
    // A line end goes in only if a letter can still follow it: at 1,949 characters it is added, at
    // 1,999 it is not, so the text before "b" never ends in half a CR LF.
    if (text.size() + 2 < 1999) text += "\r\n";
  }
  text.resize(1999);
  return text + "b";
}
std::string FieldsText() {
  const std::string completed = CompletedText();
  // The first and last characters are cut because the answers "a" and "b" put them back; FillOnce
  // must type exactly those for the result to equal CompletedText.
  return "{@INPUT One}" + completed.substr(1, completed.size() - 2) + "{@INPUT Two}";
}
std::string PickText() {
  std::string text = "{@INPUT Choose one @SINGLE";
  for (int i = 1; i <= kPickItems; ++i) {
    char item[32];
    // Gives "item 0001" to "item 1000", each led by CR LF, so the first item starts on the line
    // after the tag's opening.
    std::snprintf(item, sizeof item, "\r\nitem %04d", i);
    text += item;
  }
  return text + "\r\n}";
}
// As the terminal writes it: xterm's paste and the Enter key both give CR for a line end.
std::string AsTerminalWrites(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The CR of a CR LF is dropped and its LF becomes CR, so each line end shrinks by one byte:
    // the 2,000 characters with 39 line ends are awaited as 1,961 bytes.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\n' ? '\r' : text[i];
  }
  return out;
}

void WriteDictionary(const std::string& path) {
  engine::TDictionaryList dictionary;
  dictionary.AddItem(app_bench::MakeItem(kFieldsKeyword, "Two fields", FieldsText()));
  dictionary.AddItem(app_bench::MakeItem(kPickKeyword, "A long pick list", PickText()));
  // This is the path ProgramFolder has already written its own dictionary to; the two entries here
  // take its place, so it must run before the program starts.
  platform::TFileStream file(path, platform::TFileStream::Mode::kCreate);
  dictionary.SaveToStream(file);
  file.Flush();
}

// A step that fails adds no value to its list, so the lists can differ in length within one run.
struct Measurements {
  std::vector<double> form_ms;
  std::vector<double> next_ms;
  std::vector<double> paste_ms;
  std::vector<double> keys_ms;
  std::vector<double> pick_ms;
  int failures = 0;
};

// Counts the failure and lets the bench go on; RunBench turns a count above zero into exit status
// 1.
void Fail(Measurements& figures, const std::string& what) {
  std::fprintf(stderr, "app_fields_bench: %s\n", what.c_str());
  ++figures.failures;
}

// The focused window's caption starts with the prefix.
bool FocusedCaptionStarts(Display* display, std::string_view prefix, std::string* caption) {
  const Window focus = app_bench::FocusedWindow(display);
  if (focus == None) return false;
  std::string name = app_bench::WindowCaption(display, focus);
  // A window manager may focus the client or its frame; the client carries the caption.
  if (name.empty()) {
    for (const Window child : app_bench::ChildWindows(display, focus)) {
      name = app_bench::WindowCaption(display, child);
      if (!name.empty()) break;
    }
  }
  // Handed out even when the prefix does not match, so a caller can report where the focus really
  // is. With no focus at all the function has returned earlier and the caller's string is
  // unchanged.
  if (caption != nullptr) *caption = name;
  return name.starts_with(prefix);
}
std::optional<Clock::time_point> AwaitFocus(Display* display, std::string_view prefix,
                                            std::string* caption = nullptr) {
  // The result is the moment the caption first matched, which callers subtract their start time
  // from; it is empty after 10 s.
  return PollUntil([&] { return FocusedCaptionStarts(display, prefix, caption); }, 10s);
}

bool FocusOn(Display* display, Window window) {
  app_bench::RequestFocus(display, window);
  return PollUntil([&] { return app_bench::FocusedWindow(display) == window; }, 5s, 1ms)
      .has_value();
}

void Chord(Display* display, KeySym modifier, KeySym key) {
  // The modifier stays down for the whole tap, so the program sees the key as a chord and not as a
  // plain letter.
  app_bench::PressKey(display, modifier);
  app_bench::TapKey(display, key, kKeyPause);
  app_bench::ReleaseKey(display, modifier);
}

// F10 in the terminal and the keyword; Enter is timed to the form focused.
std::optional<double> OpenEntry(Display* display, const app_bench::XtermFileTarget& terminal,
                                std::string_view keyword, Measurements& figures) {
  // Every entry starts from the terminal, since the text is later expected to go to the window
  // that had the focus at F10.
  if (!FocusOn(display, terminal.window())) {
    Fail(figures, "the terminal got no focus");
    return std::nullopt;
  }
  std::this_thread::sleep_for(kStepPause);
  app_bench::TapKey(display, XK_F10, kKeyPause);
  if (!AwaitFocus(display, kMainCaption)) {
    Fail(figures, "the keyword box got no focus after F10");
    return std::nullopt;
  }
  std::this_thread::sleep_for(kKeyPause);
  app_bench::TypeWord(display, keyword, kKeyPause);
  std::this_thread::sleep_for(kStepPause);
  // Read before the tap, so the figure includes the key press itself. The pause above keeps the
  // typing of the keyword out of it.
  const Clock::time_point entered = Clock::now();
  app_bench::TapKey(display, XK_Return, kKeyPause);
  // Both entries open with an input tag, so the form of field 1 is awaited for the pick list as
  // well.
  const auto shown = AwaitFocus(display, std::string(kFieldCaption) + "1");
  if (!shown) {
    Fail(figures, "the input-field form got no focus after Enter");
    return std::nullopt;
  }
  return Milliseconds(*shown - entered);
}

void FillOnce(Display* display, const app_bench::XtermFileTarget& terminal, bool paste,
              Measurements& figures) {
  const auto form = OpenEntry(display, terminal, kFieldsKeyword, figures);
  // OpenEntry has already reported the failure; a second Fail here would count the run twice.
  if (!form) return;
  figures.form_ms.push_back(*form);
  std::this_thread::sleep_for(kStepPause);
  app_bench::TypeWord(display, "a", kKeyPause);
  std::this_thread::sleep_for(kStepPause);
  const Clock::time_point next = Clock::now();
  Chord(display, XK_Alt_L, XK_n);
  const auto second = AwaitFocus(display, std::string(kFieldCaption) + "2");
  if (!second) return Fail(figures, "the second field got no focus after Next");
  figures.next_ms.push_back(Milliseconds(*second - next));
  std::this_thread::sleep_for(kStepPause);
  app_bench::TypeWord(display, "b", kKeyPause);
  std::this_thread::sleep_for(kStepPause);
  Chord(display, XK_Alt_L, XK_n);
  if (!AwaitFocus(display, kReviewCaption)) return Fail(figures, "the review got no focus");
  std::this_thread::sleep_for(kStepPause);

  // Built before the clock is read, so that preparing the comparison costs the measure nothing.
  const std::string expected = AsTerminalWrites(CompletedText());
  // The terminal's file grows from run to run, so arrival is counted from its present size and the
  // later comparison starts at this offset.
  const std::size_t before = terminal.Size();
  const Clock::time_point typed = Clock::now();
  app_bench::TapKey(display, XK_Return, kKeyPause);
  const auto arrived = PollUntil([&] { return terminal.Size() >= before + expected.size(); }, kArrivalLimit);
  if (!arrived) {
    std::string caption;
    // The empty prefix matches any caption; the call is made only to fetch the caption for the
    // message.
    FocusedCaptionStarts(display, "", &caption);
    return Fail(figures, "only " + std::to_string(terminal.Size() - before) + " of " +
                             std::to_string(expected.size()) + " bytes arrived; the focus is on \"" +
                             caption + "\"");
  }
  (paste ? figures.paste_ms : figures.keys_ms).push_back(Milliseconds(*arrived - typed));
  // Leaves time for surplus bytes to show, which the exact size check below then catches. The
  // timing is already stored, so a run with wrong bytes keeps its figure and also counts as a
  // failure.
  std::this_thread::sleep_for(100ms);
  const std::string contents = terminal.Contents();
  if (contents.size() != before + expected.size() ||
      contents.compare(before, expected.size(), expected) != 0) {
    Fail(figures, "the terminal received other bytes than the completed text");
  }
  // Only a wait, with its result unused: the next OpenEntry requests the terminal's focus itself
  // and reports if it cannot get it.
  PollUntil([&] { return app_bench::FocusedWindow(display) == terminal.window(); }, 5s, 1ms);
}

void PickOnce(Display* display, const app_bench::XtermFileTarget& terminal, Measurements& figures) {
  const auto shown = OpenEntry(display, terminal, kPickKeyword, figures);
  if (!shown) return;
  figures.pick_ms.push_back(*shown);
  std::this_thread::sleep_for(kStepPause);
  // Cancel from the review types nothing: Next, then Esc in the text and Yes.
  Chord(display, XK_Alt_L, XK_n);
  if (!AwaitFocus(display, kReviewCaption)) return Fail(figures, "the review got no focus");
  std::this_thread::sleep_for(kStepPause);
  // Steps the focus back to the text, where Esc has to land to bring up the question that Alt+Y
  // answers.
  Chord(display, XK_Shift_L, XK_Tab);
  std::this_thread::sleep_for(kStepPause);
  app_bench::TapKey(display, XK_Escape, kKeyPause);
  std::this_thread::sleep_for(kStepPause * 2);
  Chord(display, XK_Alt_L, XK_y);
  if (!PollUntil([&] { return app_bench::FocusedWindow(display) == terminal.window(); }, 5s, 1ms)) {
    Fail(figures, "the focus did not return to the terminal after Cancel");
  }
}

void MeasureRoad(const app_bench::ProgramFolder& folder, Display* display,
                 app_bench::StallWatchdog& watchdog, bool paste, Measurements& figures) {
  const std::string road = paste ? "paste" : "keys";
  // Written before the program is started, so each road runs in a fresh process with its own
  // UseClipboard value.
  folder.WriteSettings(paste);
  // Made before the process, so that it is already listening when the main window appears.
  app_bench::ShownWindowWatch watch;
  Program process({folder.program()}, std::string(), Program::Errors::kShown);
  if (!watch.WaitFor(process.pid(), kMainCaption, 30s)) return Fail(figures, "no main window");
  std::this_thread::sleep_for(kSettle);
  const app_bench::XtermFileTarget terminal(folder.work(), road);
  for (int run = 0; run < Runs(); ++run) {
    watchdog.Step(road + " run " + std::to_string(run + 1));
    FillOnce(display, terminal, paste, figures);
    // The pick list is timed on the paste road alone; its entry is cancelled, so no text takes
    // either road.
    if (paste) {
      watchdog.Step("pick list run " + std::to_string(run + 1));
      PickOnce(display, terminal, figures);
    }
  }
}

// Points into the Measurements being printed and owns nothing, so it must not outlive them.
struct Row {
  const char* what;
  const std::vector<double>* values;
  double aim;
};

void PrintTable(const Measurements& figures, bool window_manager) {
  std::printf("QUILLMRK's fill-in forms end to end on %s, %s window manager\n",
              std::getenv("DISPLAY"), window_manager ? "with a" : "without a");
  const Row rows[] = {
      {"Enter on keyword to form focused", &figures.form_ms, 100},
      {"Next to next field focused", &figures.next_ms, 30},
      {"Type It to last byte of 2,000 chars, paste", &figures.paste_ms, 200},
      {"Type It to last byte of 2,000 chars, keys", &figures.keys_ms, 200},
      {"Enter to pick list of 1,000 items focused", &figures.pick_ms, 100},
  };
  std::printf("  %-44s %5s %12s %12s %10s  %s\n", "measure", "runs", "median", "worst", "aim",
              "median within aim");
  for (const Row& row : rows) {
    const app_bench::Summary summary = app_bench::Summarize(*row.values);
    if (summary.runs == 0) {
      // The dashes are 12 wide, like "%9.1f ms" below, which keeps the columns aligned.
      std::printf("  %-44s %5d %12s %12s %7.0f ms  NOT MEASURED\n", row.what, 0, "-", "-", row.aim);
      continue;
    }
    // The verdict rests on the median alone and is strict: a median of exactly 100 ms against an
    // aim of 100 prints NO. It does not affect the exit status.
    std::printf("  %-44s %5zu %9.1f ms %9.1f ms %7.0f ms  %s\n", row.what, summary.runs,
                summary.median, summary.worst, row.aim, summary.median < row.aim ? "yes" : "NO");
  }
  if (figures.failures > 0) std::printf("  %d runs FAILED (see stderr)\n", figures.failures);
}

// Returns 2 when the bench cannot run on this display, 1 when any step failed and 0 otherwise.
int RunBench(const std::string& program) {
  auto connection = platform::x11::Connection::Open();
  if (connection == nullptr) {
    std::fprintf(stderr, "app_fields_bench: no X server answers at %s\n", std::getenv("DISPLAY"));
    return 2;
  }
  Display* display = connection->display();
  if (!app_bench::HasXTest(display)) {
    std::fprintf(stderr, "app_fields_bench: the X server has no XTest extension\n");
    return 2;
  }
  // Set before any program is started; the last argument replaces values the user already has.
  // LC_ALL overrides the other locale variables.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("LC_ALL", "C", 1);
  app_bench::StallWatchdog watchdog(kStallLimit);
  // Declared outside MeasureRoad, so the folder outlives each road's program and terminal, which
  // use files in it.
  const app_bench::ProgramFolder folder(program, 1);
  WriteDictionary(folder.dictionary());
  Measurements figures;
  MeasureRoad(folder, display, watchdog, true, figures);
  MeasureRoad(folder, display, watchdog, false, figures);
  PrintTable(figures, app_bench::HasWindowManager(display));
  return figures.failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: %s [QUILLMRK]\n", argv[0]);
    return 2;
  }
  // Past this check DISPLAY is known to be set, which the messages and the table heading rely on
  // when they print it.
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::fprintf(stderr,
                 "app_fields_bench needs an X server: run it with bench/run-app-bench.sh\n");
    return 2;
  }
  // Catching here also makes sure the stack unwinds, so ProgramFolder's destructor removes the
  // temporary folder after an exception.
  try {
    return RunBench(argc == 2 ? argv[1] : QM_PROGRAM_DIR "/QUILLMRK");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "app_fields_bench: %s\n", error.what());
    return 1;
  }
}
