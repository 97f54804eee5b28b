#include "platform/x11/x11_keymap_rows.h"

#include <algorithm>
#include <cstddef>

namespace platform::x11 {

KeymapRows::KeymapRows(Display* display) : display_(display) {
  XDisplayKeycodes(display_, &min_keycode_, &max_keycode_);
  Read();
}

void KeymapRows::Read() {
  keysyms_.clear();
  per_keycode_ = 0;
  if (max_keycode_ < min_keycode_) return;
  int per_keycode = 0;
  KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(min_keycode_),
                                    max_keycode_ - min_keycode_ + 1, &per_keycode);
  if (map == nullptr) return;
  per_keycode_ = per_keycode;
  keysyms_.assign(map,
                  map + static_cast<std::ptrdiff_t>(max_keycode_ - min_keycode_ + 1) * per_keycode);
  XFree(map);
}

std::bitset<256> KeymapRows::TakeChanges() {
  const std::vector<KeySym> before = keysyms_;
  const int before_per_keycode = per_keycode_;
  Read();
  std::bitset<256> changed;
  const auto row = [](const std::vector<KeySym>& keysyms, int per_keycode, int index) {
    std::vector<KeySym> keys;
    const auto start = static_cast<std::size_t>(index) * static_cast<std::size_t>(per_keycode);
    if (per_keycode > 0 && start + static_cast<std::size_t>(per_keycode) <= keysyms.size()) {
      keys.assign(keysyms.begin() + static_cast<std::ptrdiff_t>(start),
                  keysyms.begin() + static_cast<std::ptrdiff_t>(start) + per_keycode);
    }
    // What a key means is the keysyms it gives, in whatever group or level: a change that
    // only adds groups repeats the same ones in a longer row.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::erase(keys, static_cast<KeySym>(NoSymbol));
    return keys;
  };
  for (int keycode = min_keycode_; keycode <= max_keycode_ && keycode < 256; ++keycode) {
    const int index = keycode - min_keycode_;
    if (row(before, before_per_keycode, index) != row(keysyms_, per_keycode_, index)) {
      changed[static_cast<std::size_t>(keycode)] = true;
    }
  }
  return changed;
}

}  // namespace platform::x11
