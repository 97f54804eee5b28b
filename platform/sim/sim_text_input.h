// The simulated desktop's message translation: turns the key messages that reach a window into
// the characters it receives, as the system does for an edit control: through the keyboard
// layout with the shift state and Caps Lock; Shift+Insert and Ctrl+V paste the clipboard's
// text; Alt held with digits typed on the numeric pad gives the character of that code when
// Alt is released (a leading 0 picks the Windows-1252 code page).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/clipboard.h"
#include "platform/keyboard_layout.h"
#include "platform/sim/sim_key_state.h"
#include "platform/sim/sim_window.h"

namespace platform::sim {

class SimClipboard;

class SimTextInput {
 public:
  // One key event that reached window; keys is the window's view after the event.
  void OnKey(SimWindow& window, std::uint8_t vk, bool up, bool repeat, const SimKeyState& keys,
             const KeyboardLayout& layout, SimClipboard& clipboard);

 private:
  void OnAltNumPad(SimWindow& window, std::uint8_t vk, bool up, bool repeat,
                   const SimKeyState& keys);
  std::optional<std::uint8_t> CharacterOf(std::uint8_t vk, int shift_state,
                                          const KeyboardLayout& layout);
  void BuildTable(const KeyboardLayout& layout);

  bool alt_entry_ = false;  // Alt is held with nothing but numeric-pad digits typed since
  std::string alt_digits_;
  // The character of each key and shift state (shift state * 256 + virtual key), 0 for none:
  // VkKeyScan read backwards.
  const KeyboardLayout* table_layout_ = nullptr;
  std::array<std::uint8_t, 8 * 256> table_{};
};

}  // namespace platform::sim
