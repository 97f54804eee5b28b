// The key state of the simulated desktop, in the two views the system keeps: the physical
// keyboard (GetAsyncKeyState: every event that entered the key pipeline, swallowed or not) and
// the focused program's view (GetKeyState: only the events that reached it).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform::sim {

enum class KeyView { kPhysical, kFocused };

class SimKeyState {
 public:
  // A key goes down or up in one view. Each press (not an auto-repeat) flips the key's toggle
  // bit, as Caps Lock and Num Lock show it.
  void Apply(KeyView view, std::uint8_t vk, bool up);
  bool IsDown(KeyView view, int vk) const;
  bool IsToggled(KeyView view, int vk) const;
  // As GetKeyState answers: negative while down (0xFF80), bit 0 when toggled.
  std::int16_t Value(KeyView view, int vk) const;
  // The keys that are down in a view, for the checks after a test.
  std::vector<int> KeysDown(KeyView view) const;

 private:
  struct Key {
    bool down = false;
    bool toggled = false;
  };
  using Keys = std::array<Key, 256>;
  const Keys& Of(KeyView view) const { return view == KeyView::kPhysical ? physical_ : focused_; }
  Keys& Of(KeyView view) { return view == KeyView::kPhysical ? physical_ : focused_; }

  Keys physical_{};
  Keys focused_{};
};

}  // namespace platform::sim
