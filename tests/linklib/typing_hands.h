// Types into the auto-replace engine as the main program reports a person's keys: each key
// goes down and comes up; a key the engine takes comes back as the trigger's release, and
// what the engine then hands over (answer, prefix, clipboard text, suffix) is recorded. After
// a hand-over that types the clipboard, the transfer is reported done.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fake_main_window.h"
#include "linklib/auto_replace_engine.h"

namespace linklib_test {

// The user's clipboard before a hand-over; a release that hands nothing over leaves it.
constexpr std::string_view kUsersClipboard = "the user's own clipboard";

struct HandOver {
  std::int16_t answer = 0;
  std::optional<std::string> prefix;
  std::string clipboard;
  std::optional<std::string> suffix;
};

class TypingHands {
 public:
  TypingHands(linklib::AutoReplaceEngine& engine, FakeMainWindow& main_window)
      : engine_(engine), main_window_(main_window) {}

  // Characters as the layout types them; "{Name}" for a named key ("{Shift+Enter}").
  void Type(std::string_view keys);
  // One key down without its release; answers whether the engine took it.
  bool Down(std::string_view key_text);
  // The release of a taken key, recorded as a hand-over.
  void ReleaseTaken();

  int keys_taken() const { return keys_taken_; }
  const std::vector<HandOver>& hand_overs() const { return hand_overs_; }

 private:
  void Press(std::uint16_t key, bool shift, bool ctrl, bool alt);

  linklib::AutoReplaceEngine& engine_;
  FakeMainWindow& main_window_;
  int keys_taken_ = 0;
  std::vector<HandOver> hand_overs_;
};

// The number of "{@KEY BKSP}" tags in a prefix.
int Backspaces(const std::optional<std::string>& prefix);

}  // namespace linklib_test
