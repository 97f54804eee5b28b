// Plays the program's injected keys on the X keyboard with XTest, a burst at a time: the
// key watcher lifts its grab, hands over whatever is queued as it comes, and pauses when the
// queue has stayed empty for a moment. The keysyms a burst needs beyond the keymap are bound
// to spare keycodes in one change before its first key; XTest requests go out in batches,
// with no round trip per key. A key the program holds across a pause (Shift, while it
// fetches the clipboard before Insert) stays held into the next burst; Finish lets go of
// every key still held, once the program has let go of its keys or has not come back.
#pragma once

#include <X11/Xlib.h>

#include <bitset>
#include <cstddef>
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

  // Between the first key and Close: the burst's own keys' echoes are told apart.
  bool active() const { return plan_.has_value(); }
  // Starts, or goes on after a pause, over the keymap in use when it started.
  void Begin(std::shared_ptr<const Keymap> keymap);
  void Play(const std::vector<InjectedKey>& keys);
  // The server has handled every key sent so far on return; keys held stay held.
  void Pause();
  // Lets go of every key still held; the server has handled it on return.
  void Finish();
  // Once the events of what was sent are read: their echoes will not come.
  void ForgetEchoes() { echoes_.clear(); }
  // After Finish and ForgetEchoes.
  void Close();
  bool HoldsKeys() const { return plan_ && plan_->HoldsKeys(); }
  std::bitset<256> TakeGivenBack() { return plan_ ? plan_->TakeGivenBack() : std::bitset<256>{}; }

  // While the key watcher keeps its grab (a journal plays): each key event is sent on its
  // own and handed to sent_one, which waits until the server has let it through; nothing
  // then is kept as an echo. An empty function goes back to batches.
  using SentOne = std::function<void(std::uint8_t keycode, bool press)>;
  void SendOneByOne(SentOne sent_one) { sent_one_ = std::move(sent_one); }
  // A key event of the user's, held back while a journal played, sent now.
  void SendUserKey(std::uint8_t keycode, bool press) {
    Send({{press ? XKeyAction::Kind::kPress : XKeyAction::Kind::kRelease, keycode}});
  }
  std::bitset<256> HeldKeycodes() const { return plan_ ? plan_->pressed() : std::bitset<256>{}; }
  // While the server is ours: lend runs now and then between key events sent in batches, at
  // a moment when none of the keys this burst sent is down. An empty function stops it.
  using Lend = std::function<void()>;
  void LendServerNowAndThen(Lend lend);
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
  SentOne sent_one_;
  Lend lend_;
  std::size_t sent_since_lend_ = 0;
  std::size_t events_before_loan_ = 0;
  std::bitset<256> sent_down_;  // the keys this burst has pressed and not let go
  std::optional<InjectionPlan> plan_;
  std::deque<std::pair<std::uint8_t, bool>> echoes_;  // keycode, press
};

}  // namespace platform::x11
