// The user's keys as the keyboard hooks see them: each X key event becomes the virtual key
// and key data Windows would give, runs through the keyboard hook chain, and moves the key
// state. A press that came through the grab can be swallowed; a press seen only through
// XInput2 (a key another client holds, or the moment of a burst) and every release are
// told to the hooks, whose answer cannot stop them. Runs on the key watcher's thread.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "platform/x11/x11_key_state.h"
#include "platform/x11/x11_keyboard_layout.h"

namespace platform::x11 {

class UserKeys {
 public:
  UserKeys(KeyState& keys, const X11KeyboardLayout& layout) : keys_(keys), layout_(layout) {}

  // A press through the grab; answers whether a hook swallowed it.
  bool Press(std::uint8_t keycode, bool num_lock);
  // A press the grab did not bring; answers whether a hook wanted to swallow it.
  bool Observe(std::uint8_t keycode, bool num_lock) { return Run(keycode, num_lock, true) != 0; }
  void Release(std::uint8_t keycode);
  // Whether the press of this key was swallowed: its release, when it comes through the
  // grab too, is then swallowed as well. Asking forgets it.
  bool TakeSwallowedRelease(std::uint8_t keycode);
  // Takes the keys the server reports down (after a burst) as the user's: releases missed
  // meanwhile reach the hooks now, keys held all along count as down again.
  void Reconcile(const std::bitset<256>& keycodes_down);

 private:
  // Answers the hooks' answer, 0 for a key without a virtual key.
  long Run(std::uint8_t keycode, bool num_lock, bool down);

  KeyState& keys_;
  const X11KeyboardLayout& layout_;
  std::bitset<256> down_;
  std::array<std::uint8_t, 256> vk_of_down_{};
  std::bitset<256> swallowed_;
};

}  // namespace platform::x11
