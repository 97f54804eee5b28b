// Which character a key types in each shift state, built once from the keyboard layout so
// that the word logic reads it in a table lookup for every key the user types.
#pragma once

#include <array>
#include <cstdint>

namespace linklib {

// Shift states as the key callbacks combine their flags.
constexpr int kShiftStateShift = 1;
constexpr int kShiftStateAlt = 2;
constexpr int kShiftStateCtrl = 4;

int MakeShiftState(bool shift, bool ctrl, bool alt);

class KeyCharTable {
 public:
  // Every cell starts as a blank; then each character code, in ascending order, is written at
  // the key and shift state the layout types it with (none, Shift, Ctrl+Alt or
  // Shift+Ctrl+Alt; a later code overwrites an earlier one); then the numeric keypad.
  void Build();
  // A blank for a key above 255. CapsLock is not considered.
  char KeyToChar(std::uint16_t key, int shift_state) const;

 private:
  enum Row { kNone, kShift, kCtrlAlt, kShiftCtrlAlt, kRowCount };
  std::array<std::array<char, 256>, kRowCount> rows_{};
};

}  // namespace linklib
