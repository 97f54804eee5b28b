// The keyboard layout of the X11 desktop: VkKeyScan and MapVirtualKey over the keymap
// snapshot in use, which the key watcher replaces when the keymap changes. Read from any
// thread.
#pragma once

#include <memory>
#include <mutex>

#include "platform/keyboard_layout.h"
#include "platform/x11/x11_keymap.h"

namespace platform::x11 {

class X11KeyboardLayout : public KeyboardLayout {
 public:
  explicit X11KeyboardLayout(std::shared_ptr<const Keymap> keymap) : keymap_(std::move(keymap)) {}

  void Set(std::shared_ptr<const Keymap> keymap) {
    std::lock_guard lock(mutex_);
    keymap_ = std::move(keymap);
  }
  std::shared_ptr<const Keymap> snapshot() const {
    std::lock_guard lock(mutex_);
    return keymap_;
  }

  std::int16_t VkKeyScan(std::uint8_t character) const override {
    return snapshot()->VkKeyScan(character);
  }
  UINT MapVirtualKey(UINT code, UINT map_type) const override {
    return snapshot()->MapVirtualKey(code, map_type);
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const Keymap> keymap_;
};

}  // namespace platform::x11
