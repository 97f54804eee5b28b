// Type It on a real X server, on every road of the system: the text the main program hands
// to the hook library through its binding arrives in a real terminal byte for byte (every
// printable character, CR LF line ends, key escapes that press keys and edit what was typed);
// the paste road pastes a text another X client put on the clipboard. Afterwards the key
// state is listening again and no key is left down.
#include <gtest/gtest.h>

#include "dll32/hook_messages.h"
#include "platform/text_encoding.h"
#include "tests/e2e/e2e_fixture.h"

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
