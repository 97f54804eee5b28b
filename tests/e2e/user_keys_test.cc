// The user's own keys while a text is typed on a real X server: none of them is lost, and
// none lands inside the text (they come before it or after it, in the order they were
// typed); a modifier the user holds when typing begins is let go for the text and nothing is
// left down afterwards.
#include <gtest/gtest.h>

#include "platform/hooks.h"
#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

using platform::x11::testing::AsTerminalReceivesIt;

// Digits and punctuation in lines, so that the user's letters are told apart from the text.
std::string TextWithoutLetters(std::size_t length) {
  constexpr std::string_view kCharacters = "0123456789-=,./;'[]";
  std::string text;
  while (text.size() < length) {
    text += text.size() % 80 == 78 ? std::string("\r\n")
                                   : std::string(1, kCharacters[text.size() % kCharacters.size()]);
  }
  return text;
}

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
bool IsLetter(char c) { return kLetters.find(c) != std::string_view::npos; }

class UserKeys : public X11Road {};

TEST_P(UserKeys, TypedDuringTypingAreNeitherLostNorInterleaved) {
  constexpr std::string_view kUsersKeys = "qwertyuiop";
  Terminal terminal;
  MainProgram& program = ListeningIn(terminal.window());
  const std::string text = TextWithoutLetters(4000);
  // The user's hands start a moment after typing has begun and type on while it lasts.
  Program user({"xdotool", "sleep", "0.05", "type", "--delay", "15", std::string(kUsersKeys)});
  program.TypeIt(text, terminal.window());
  ExpectTypingEndedListening();
  const std::string expected = AsTerminalReceivesIt(text);
  const std::string received = terminal.WaitFor(expected + std::string(kUsersKeys));
  EXPECT_EQ(user.Wait(), 0);
  std::string letters;
  for (const char c : received) {
    if (IsLetter(c)) letters += c;
  }
  EXPECT_EQ(letters, kUsersKeys) << "every key of the user's, in order";
  // Before the text or after it, not inside.
  const std::size_t begin = received.find_first_not_of(kLetters);
  const std::size_t end = received.find_last_not_of(kLetters) + 1;
  const std::string middle = begin < end ? received.substr(begin, end - begin) : std::string();
  const std::size_t inside = middle.find_first_of(kLetters);
  EXPECT_EQ(inside, std::string::npos)
      << "a key of the user's at " << inside << " of the text's " << expected.size() << " bytes";
  EXPECT_TRUE(SameBytes(expected, middle)) << "the text as it was typed, besides the user's keys";
}

TEST_P(UserKeys, AModifierTheUserHoldsLeavesTheTextAloneAndNothingStuck) {
  Terminal terminal;
  MainProgram& program = ListeningIn(terminal.window());
  RunProgram({"xdotool", "keydown", "ctrl"});
  ASSERT_TRUE(
      PumpUntil([] { return (platform::GetAsyncKeyState(platform::VK_CONTROL) & 0x8000) != 0; }));
  program.TypeIt(Expanded("Held{@CR}"), terminal.window());
  EXPECT_TRUE(program.WaitForTheEndOfTyping());
  EXPECT_EQ(terminal.WaitFor("Held\r"), "Held\r") << "typed without the user's Ctrl";
  RunProgram({"xdotool", "keyup", "ctrl"});
  EXPECT_TRUE(PumpUntil([] { return static_cast<bool>(NoKeyIsDown()); }, 2s))
      << NoKeyIsDown().message();
}

INSTANTIATE_TEST_SUITE_P(Roads, UserKeys, ::testing::ValuesIn(AllRoads()), RoadName);

}  // namespace
}  // namespace e2e
