// Plays the program's injected keys on the X keyboard with XTest, a burst at a time: the
// key watcher lifts its grab, hands over whatever is queued as it comes, and ends the burst
// when the queue has stayed empty for a moment. The keysyms a burst needs beyond the keymap
// are bound to spare keycodes in one change before its first key; XTest requests go out in
// batches, with no round trip per key. The end lets go of every key the burst still holds.
#pragma once

#include <X11/Xlib.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/x11/x11_injection_plan.h"
#include "platform/x11/x11_injection_queue.h"
#include "platform/x11/x11_raw_keys.h"
#include "platform/x11/x11_spare_keycodes.h"

namespace platform::x11 {

class InjectionBurst {
 public:
  // keymap_written runs after each change of the spare keycodes, before the keys that use it.
  InjectionBurst(Display* display, SpareKeycodes& spares, std::function<void()> keymap_written)
      : display_(display), spares_(spares), keymap_written_(std::move(keymap_written)) {}

  bool active() const { return plan_.has_value(); }
  void Begin(std::shared_ptr<const Keymap> keymap);
  void Play(const std::vector<InjectedKey>& keys);
  // Lets go of every key the burst holds; the server has handled all of it on return.
  void End();
  // After End and once the events it caused are read: the burst is over.
  void Close();
  // Whether a raw key event is the echo of a key this burst sent; it is then consumed.
  bool TakeEcho(const RawKey& key);

 private:
  std::vector<KeySym> SparesNeeded(const std::vector<InjectedKey>& keys) const;
  void PlayOneByOne(const std::vector<InjectedKey>& keys);
  void PlanAndSend(const std::vector<InjectedKey>& keys);
  void Send(const std::vector<XKeyAction>& actions);
  // Binds what keys need; false when there is no room for all of them.
  bool Bind(const std::vector<KeySym>& keysyms);

  Display* display_;
  SpareKeycodes& spares_;
  std::function<void()> keymap_written_;
  std::optional<InjectionPlan> plan_;
  std::deque<std::pair<std::uint8_t, bool>> echoes_;  // keycode, press
};

}  // namespace platform::x11
