#include "platform/sim/sim_text_input.h"

#include "platform/ansi_text.h"
#include "platform/hooks.h"
#include "platform/sim/sim_desktop.h"

namespace platform::sim {
namespace {

constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;

int ShiftStateOf(const SimKeyState& keys) {
  int state = 0;
  if (keys.IsDown(KeyView::kFocused, VK_SHIFT)) state |= kShift;
  if (keys.IsDown(KeyView::kFocused, VK_CONTROL)) state |= kCtrl;
  if (keys.IsDown(KeyView::kFocused, VK_MENU)) state |= kAlt;
  return state;
}

bool IsNumPadDigit(std::uint8_t vk) { return vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9; }

bool IsPasteKeystroke(std::uint8_t vk, int state) {
  return (vk == VK_INSERT && state == kShift) || (vk == 'V' && state == kCtrl);
}

// The character of an Alt+numeric-pad code: with a leading 0 the Windows-1252 code; without,
// the OEM code, of which the simulation knows the ASCII half.
std::optional<std::uint8_t> AltCodeCharacter(const std::string& digits) {
  if (digits.empty()) return std::nullopt;
  unsigned code = 0;
  for (const char digit : digits) code = (code * 10 + static_cast<unsigned>(digit - '0')) % 256;
  if (code == 0) return std::nullopt;
  if (digits[0] != '0' && code >= 128) return std::nullopt;
  return static_cast<std::uint8_t>(code);
}

}  // namespace

void SimTextInput::OnKey(SimWindow& window, std::uint8_t vk, bool up, bool repeat,
                         const SimKeyState& keys, const KeyboardLayout& layout,
                         SimClipboard& clipboard) {
  OnAltNumPad(window, vk, up, repeat, keys);
  if (up) return;
  int state = ShiftStateOf(keys);
  // Alt without Ctrl makes system keys (menus, Alt+NumPad), which type nothing themselves.
  if ((state & kAlt) != 0 && (state & kCtrl) == 0) return;
  if (IsPasteKeystroke(vk, state)) {
    if (const std::optional<std::string> block = clipboard.ReadForPaste()) {
      window.ReceivePaste(std::string_view(*block).substr(0, block->find('\0')));
    }
    return;
  }
  // Caps Lock swaps the shift state of the keys that type letters.
  if (keys.IsToggled(KeyView::kFocused, VK_CAPITAL)) {
    const std::optional<std::uint8_t> plain = CharacterOf(vk, state & ~kShift, layout);
    if (plain && IsCharAlpha(static_cast<char>(*plain))) state ^= kShift;
  }
  if (const std::optional<std::uint8_t> character = CharacterOf(vk, state, layout)) {
    window.ReceiveCharacter(*character);
  }
}

void SimTextInput::OnAltNumPad(SimWindow& window, std::uint8_t vk, bool up, bool repeat,
                               const SimKeyState& keys) {
  if (vk == VK_MENU) {
    if (!up && !repeat) {
      alt_entry_ = !keys.IsDown(KeyView::kFocused, VK_CONTROL);
      alt_digits_.clear();
    } else if (up) {
      if (alt_entry_) {
        if (const std::optional<std::uint8_t> character = AltCodeCharacter(alt_digits_)) {
          window.ReceiveCharacter(*character);
        }
      }
      alt_entry_ = false;
      alt_digits_.clear();
    }
    return;
  }
  if (up || !alt_entry_) return;
  if (IsNumPadDigit(vk) && !keys.IsDown(KeyView::kFocused, VK_CONTROL)) {
    if (!repeat) alt_digits_ += static_cast<char>('0' + (vk - VK_NUMPAD0));
  } else {
    alt_entry_ = false;  // any other key ends the code entry
  }
}

std::optional<std::uint8_t> SimTextInput::CharacterOf(std::uint8_t vk, int shift_state,
                                                      const KeyboardLayout& layout) {
  if (table_layout_ != &layout) BuildTable(layout);
  const std::uint8_t character = table_[static_cast<std::size_t>((shift_state & 7) * 256 + vk)];
  if (character != 0) return character;
  // Keys that no character names in the layout's table but that type one all the same: the
  // numeric pad, Escape, Space with Shift.
  if ((shift_state & ~kShift) == 0) {
    const UINT mapped = layout.MapVirtualKey(vk, MAPVK_VK_TO_CHAR);
    if (mapped != 0 && mapped < 256 && !(vk >= 'A' && vk <= 'Z')) {
      return static_cast<std::uint8_t>(mapped);
    }
  }
  return std::nullopt;
}

void SimTextInput::BuildTable(const KeyboardLayout& layout) {
  table_.fill(0);
  for (int c = 1; c < 256; ++c) {
    const std::int16_t scan = layout.VkKeyScan(static_cast<std::uint8_t>(c));
    if (scan == -1) continue;
    const std::size_t index = static_cast<std::size_t>(scan) & 0x7FF;
    if (table_[index] == 0) table_[index] = static_cast<std::uint8_t>(c);
  }
  table_layout_ = &layout;
}

}  // namespace platform::sim
