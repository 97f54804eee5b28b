#include "linklib/key_char_table.h"

#include "platform/keyboard_layout.h"

namespace linklib {

int MakeShiftState(bool shift, bool ctrl, bool alt) {
  return (shift ? kShiftStateShift : 0) | (alt ? kShiftStateAlt : 0) | (ctrl ? kShiftStateCtrl : 0);
}

void KeyCharTable::Build() {
  for (auto& row : rows_) row.fill(' ');
  for (int code = 0; code <= 255; ++code) {
    const std::int16_t scan = platform::VkKeyScan(static_cast<std::uint8_t>(code));
    const auto key = static_cast<std::uint8_t>(scan & 0xFF);
    const int state = (static_cast<std::uint16_t>(scan) >> 8) & 0xFF;
    int row = -1;
    if (state == 0) row = kNone;
    if (state == 1) row = kShift;
    if (state == 6) row = kCtrlAlt;
    if (state == 7) row = kShiftCtrlAlt;
    if (row >= 0) rows_[row][key] = static_cast<char>(code);
  }
  for (int digit = 0; digit <= 9; ++digit)
    rows_[kNone][0x60 + digit] = static_cast<char>('0' + digit);
  rows_[kNone][0x6A] = '*';
  rows_[kNone][0x6B] = '+';
  rows_[kNone][0x6D] = '-';
  rows_[kNone][0x6E] = '.';
  rows_[kNone][0x6F] = '/';
}

char KeyCharTable::KeyToChar(std::uint16_t key, int shift_state) const {
  if (key > 255) return ' ';
  Row row = kNone;
  if (shift_state == 1) row = kShift;
  if (shift_state == 6) row = kCtrlAlt;
  if (shift_state == 7) row = kShiftCtrlAlt;
  return rows_[row][key];
}

}  // namespace linklib
