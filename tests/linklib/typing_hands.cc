#include "typing_hands.h"

#include <stdexcept>

#include "engine/key_names.h"
#include "platform/clipboard.h"
#include "platform/keyboard_layout.h"

namespace linklib_test {
namespace {

engine::KeyCode CodeOf(std::string_view key_text) {
  if (key_text.size() == 1) {
    const std::int16_t scan = platform::VkKeyScan(static_cast<std::uint8_t>(key_text[0]));
    if (scan == -1) throw std::invalid_argument("no key types " + std::string(key_text));
    engine::KeyCode code = scan & 0xFF;
    if ((scan & 0x100) != 0) code |= engine::kShiftBit;
    if ((scan & 0x200) != 0) code |= engine::kCtrlBit;
    if ((scan & 0x400) != 0) code |= engine::kAltBit;
    return code;
  }
  const engine::KeyCode code = engine::ParseKeyName(key_text);
  if (code == 0) throw std::invalid_argument("no key named " + std::string(key_text));
  return code;
}

}  // namespace

int Backspaces(const std::optional<std::string>& prefix) {
  if (!prefix) return 0;
  int count = 0;
  for (std::size_t at = prefix->find("{@KEY BKSP}"); at != std::string::npos;
       at = prefix->find("{@KEY BKSP}", at + 1)) {
    ++count;
  }
  return count;
}

void TypingHands::Type(std::string_view keys) {
  for (std::size_t i = 0; i < keys.size();) {
    std::string_view key = keys.substr(i, 1);
    if (keys[i] == '{') {
      const std::size_t end = keys.find('}', i);
      key = keys.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      ++i;
    }
    if (Down(key)) {
      ReleaseTaken();
    } else {
      engine_.OnKeyUp();
    }
  }
}

bool TypingHands::Down(std::string_view key_text) {
  const engine::KeyCode code = CodeOf(key_text);
  const bool taken =
      engine_.OnKeyDown(code & 0xFF, (code & engine::kShiftBit) != 0,
                        (code & engine::kCtrlBit) != 0, (code & engine::kAltBit) != 0) != 0;
  if (taken) ++keys_taken_;
  return taken;
}

void TypingHands::ReleaseTaken() {
  platform::Clipboard& clipboard = platform::TheClipboard();
  clipboard.Empty();
  clipboard.SetData(platform::CF_TEXT, std::string(kUsersClipboard) + '\0');
  main_window_.prefix = "(unset)";
  main_window_.suffix = "(unset)";
  HandOver hand_over;
  hand_over.answer = engine_.OnHotKeyUp();
  hand_over.prefix = main_window_.prefix;
  hand_over.suffix = main_window_.suffix;
  const std::optional<std::string> text = clipboard.GetData(platform::CF_TEXT);
  hand_over.clipboard = text ? text->substr(0, text->find('\0')) : "(empty)";
  hand_overs_.push_back(hand_over);
  if (hand_over.answer == 2) engine_.OnTransferDone();
}

}  // namespace linklib_test
