#include "platform/sim/sim_window.h"

namespace platform::sim {

namespace {
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kDelete = 127;
}  // namespace

void SimWindow::Clear() {
  text_.clear();
  characters_.clear();
  key_messages_.clear();
}

void SimWindow::ReceiveCharacter(std::uint8_t character) {
  characters_ += static_cast<char>(character);
  if (character == kCarriageReturn) {
    text_ += "\r\n";
  } else if (character == kBackspace) {
    if (text_.size() >= 2 && text_.ends_with("\r\n")) {
      text_.resize(text_.size() - 2);
    } else if (!text_.empty()) {
      text_.pop_back();
    }
  } else if (character == kTab || (character >= 32 && character != kDelete)) {
    text_ += static_cast<char>(character);
  }
}

}  // namespace platform::sim
