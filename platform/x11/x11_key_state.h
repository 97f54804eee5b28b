// The key state as the system's code asks for it (GetKeyState, GetAsyncKeyState) and the key
// data a keyboard hook gets with every key event. The user's keys (seen by the key watcher)
// and the keys the program injects are kept apart, so that a burst's end can let go of its
// own keys without touching those the user holds. Read from any thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace platform::x11 {

enum class KeySource { kUser, kInjected };

class KeyState {
 public:
  // Records an event; answers whether the key was down before (from that source). The
  // program letting go of a key the user holds makes it up, as on Windows, until the next
  // look at the keyboard (Reconcile in the key watcher) finds it still held; the user letting
  // go of a key the program pressed makes it up too, as on Windows.
  bool Apply(KeySource source, std::uint8_t vk, bool down);
  // Forgets every injected key (they have been let go).
  void ReleaseInjected();
  bool IsDown(std::uint8_t vk) const;
  // Caps Lock, Num Lock and Scroll Lock follow the keyboard's lights; other keys toggle at
  // every press, as on Windows.
  void SetLocks(bool caps, bool num, bool scroll);
  // Bit 0x8000 down, bit 1 toggled.
  std::int16_t Value(int vk) const;

 private:
  std::array<std::atomic<std::uint8_t>, 256> user_{};
  std::array<std::atomic<std::uint8_t>, 256> injected_{};
  std::array<std::atomic<std::uint8_t>, 256> toggled_{};
};

struct KeyEventFacts {
  std::uint8_t scan = 0;
  bool extended = false;
  bool down = true;
  bool was_down = false;
  bool alt_down = false;  // after this event: Alt's own release has it clear
};

// Repeat count 1, scan code, bit 24 extended, bit 29 Alt, bit 30 previous state, bit 31
// release.
std::uint32_t KeyData(const KeyEventFacts& facts);

}  // namespace platform::x11
