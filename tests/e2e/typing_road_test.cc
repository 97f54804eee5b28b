// Type It on a real X server, on every road of the system: the text the main program hands
// to the hook library through its binding arrives in a real terminal byte for byte (every
// printable character, CR LF line ends, key escapes that press keys and edit what was typed);
// the paste road pastes a text another X client put on the clipboard. Afterwards the key
// state is listening again and no key is left down.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <thread>

#include "dll32/hook_messages.h"
#include "platform/text_encoding.h"
#include "tests/e2e/e2e_fixture.h"

// Last: its macros would meet the names of the headers above.
#include <X11/Xlib.h>

namespace e2e {
namespace {

using platform::x11::testing::AsTerminalReceivesIt;
using platform::x11::testing::EveryPrintableCharacter;

class TypingRoad : public X11Road {};

// Key escapes as the entry's text holds them, and what a raw terminal gets for their keys.
constexpr std::string_view kEscapes = "tab{@KEY Tab}ctrl-a{@KEY Ctrl+A}left{@KEY Left}end{@CR}";
constexpr std::string_view kEscapesReceived = "tab\tctrl-a\x01left\x1b[Dend\r";

TEST_P(TypingRoad, EveryPrintableCharacterAndKeyEscapesArriveByteExact) {
  Terminal terminal;
  MainProgram& program = ListeningIn(terminal.window());
  const std::string text = Expanded(EveryPrintableCharacter() + std::string(kEscapes));
  ASSERT_EQ(text.substr(0, EveryPrintableCharacter().size()), EveryPrintableCharacter())
      << "no tag among the printable characters";

  program.TypeIt(text, terminal.window());
  ExpectTypingEndedListening();
  const std::string expected =
      AsTerminalReceivesIt(EveryPrintableCharacter()) + std::string(kEscapesReceived);
  EXPECT_TRUE(SameBytes(expected, terminal.WaitFor(expected)));
}

TEST_P(TypingRoad, KeyEscapesEditWhatWasTyped) {
  LineEditorTerminal editor;
  MainProgram& program = ListeningIn(editor.window());
  // The line editor takes over the terminal a moment after it is started.
  PumpUntil([] { return false; }, 300ms);
  // "x\xFC\x80Qd": Left twice and Del take the Q, Home and Del the x, End and BkSp the d.
  const std::string text = Expanded(
      "x\xFC\x80Qd{@KEY Left}{@KEY Left}{@KEY Del}{@KEY Home}{@KEY Del}{@KEY End}{@KEY BkSp}D"
      "{@KEY Enter}");
  program.TypeIt(text, editor.window());
  ExpectTypingEndedListening();
  EXPECT_EQ(editor.WaitForLine(), platform::Cp1252ToUtf8("\xFC\x80"
                                                         "D"));
}

// A program that asks the server for something at its first key, as a terminal reads the
// keymap then: on a connection and in a window of its own, it counts the key events it gets
// and notes how many had come when the answer came.
class AskingAtTheFirstKey {
 public:
  AskingAtTheFirstKey() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 300, 100, 0, 0, 0);
    XSelectInput(display_, window_, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    XMapWindow(display_, window_);
    XEvent event;
    do {
      XNextEvent(display_, &event);
    } while (event.type != MapNotify);
    thread_ = std::thread([this] { Run(); });
  }
  ~AskingAtTheFirstKey() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  platform::HWND window() const { return window_; }
  int key_events() const { return key_events_; }
  // -1 until the answer has come.
  int key_events_before_the_answer() const { return before_answer_; }

 private:
  void Run() {
    while (!stop_) {
      if (XPending(display_) == 0) {
        pollfd input{ConnectionNumber(display_), POLLIN, 0};
        poll(&input, 1, 10);
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != KeyPress && event.type != KeyRelease) continue;
      ++key_events_;
      if (before_answer_ >= 0) continue;
      // Events the server sent before its answer are read with the answer, and queued.
      XSync(display_, False);
      before_answer_ = key_events_ + XEventsQueued(display_, QueuedAlready);
    }
  }

  Display* display_;
  Window window_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> key_events_{0};
  std::atomic<int> before_answer_{-1};
};

// The program does not keep the server to itself while it types a long text: a target that
// must ask the server for something before it reads on gets its answer, and the keys, while
// the text is typed, not only once the whole text has been sent.
TEST_P(TypingRoad, ATargetThatAsksTheServerAtItsFirstKeyReadsTheTextAsItIsTyped) {
  AskingAtTheFirstKey target;
  ASSERT_NE(target.window(), platform::kNoWindow);
  MainProgram& program = ListeningIn(target.window());
  const std::string text(3000, '5');
  const int key_events = 2 * static_cast<int>(text.size());
  program.TypeIt(text, target.window());
  ExpectTypingEndedListening();
  EXPECT_TRUE(PumpUntil([&] { return target.key_events() >= key_events; }, 20s))
      << target.key_events() << " of " << key_events << " key events";
  EXPECT_EQ(target.key_events(), key_events);
  EXPECT_GE(target.key_events_before_the_answer(), 1);
  EXPECT_LT(target.key_events_before_the_answer(), key_events / 2)
      << "the answer came after most of the text";
}

// The paste road: another X client holds the clipboard (and perhaps another text as the
// primary selection); the paste keystroke pastes the clipboard's text, as on Windows.
struct PasteCase {
  const char* name;
  const char* primary;  // nullptr: the primary selection is left alone
  const char* text;     // the program's text: empty, or the paste keystroke as a key escape
};

const PasteCase kPasteCases[] = {
    {"EmptyText", nullptr, ""},
    {"EmptyTextWithAnotherPrimary", "the primary selection", ""},
    {"PasteKeyEscape", nullptr, "{@KEY Shift+Ins}"},
};

class PasteRoad : public X11Road {};

TEST_P(PasteRoad, ThePasteKeystrokePastesAnotherClientsClipboard) {
  const std::string clipboard_text =
      "from the clipboard: Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC 5";
  for (const PasteCase& paste : kPasteCases) {
    SCOPED_TRACE(paste.name);
    Terminal terminal;
    Program clipboard({"xclip", "-quiet", "-selection", "clipboard", "-i"}, clipboard_text);
    std::unique_ptr<Program> primary;
    if (paste.primary != nullptr) {
      primary = std::make_unique<Program>(
          std::vector<std::string>{"xclip", "-quiet", "-selection", "primary", "-i"},
          paste.primary);
    }
    ASSERT_TRUE(PumpUntil([&] {
      return RunProgram({"xclip", "-o", "-selection", "clipboard"}) == clipboard_text &&
             (paste.primary == nullptr ||
              RunProgram({"xclip", "-o", "-selection", "primary"}) == paste.primary);
    }));
    MainProgram& program = ListeningIn(terminal.window());
    program.TypeIt(Expanded(paste.text), terminal.window());
    ExpectTypingEndedListening();
    EXPECT_EQ(terminal.WaitFor(clipboard_text), clipboard_text);
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, TypingRoad, ::testing::ValuesIn(AllRoads()), RoadName);
INSTANTIATE_TEST_SUITE_P(Roads, PasteRoad, ::testing::ValuesIn(AllRoads()), RoadName);

}  // namespace
}  // namespace e2e
