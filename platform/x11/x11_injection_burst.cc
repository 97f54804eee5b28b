#include "platform/x11/x11_injection_burst.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/x11/x11_keys_down.h"

namespace platform::x11 {
namespace {

// When one burst needs more keysyms than the spare keycodes hold, bindings are given new
// meanings only after this wait, so that the target has read the keys sent with the old.
constexpr std::chrono::milliseconds kRebindDrainTime{250};
// Key events sent before the first loan of the server, a millisecond or two of the server's
// work, so that a target that waits for a reply at its first key waits no longer; each loan
// after waits twice as long as the last, up to the longest, as each costs a few round trips.
constexpr std::size_t kKeyEventsBeforeFirstLoan = 256;
constexpr std::size_t kMostKeyEventsBetweenLoans = 4096;

}  // namespace

void InjectionBurst::Begin(std::shared_ptr<const Keymap> keymap) {
  if (plan_) return;
  XkbStateRec state{};
  XkbGetState(display_, XkbUseCoreKbd, &state);
  plan_.emplace(std::move(keymap), static_cast<std::uint8_t>(state.locked_group),
                KeycodesDown(display_));
}

void InjectionBurst::Play(const std::vector<InjectedKey>& keys) {
  if (!plan_ || keys.empty()) return;
  if (Bind(SparesNeeded(keys))) {
    PlanAndSend(keys);
  } else {
    PlayOneByOne(keys);
  }
  XFlush(display_);
}

std::vector<KeySym> InjectionBurst::SparesNeeded(const std::vector<InjectedKey>& keys) const {
  std::vector<KeySym> needed;
  const SpareFinder note = [&needed](KeySym keysym) -> std::optional<SpareSlot> {
    needed.push_back(keysym);
    return SpareSlot{};
  };
  InjectionPlan trial = *plan_;
  std::vector<XKeyAction> ignored;
  for (const InjectedKey& key : keys) trial.Add(key.vk, key.down, note, ignored);
  return needed;
}

void InjectionBurst::PlayOneByOne(const std::vector<InjectedKey>& keys) {
  for (const InjectedKey& key : keys) {
    const std::vector<InjectedKey> one{key};
    const std::vector<KeySym> needed = SparesNeeded(one);
    if (!Bind(needed)) {
      XSync(display_, False);
      std::this_thread::sleep_for(kRebindDrainTime);
      spares_.Restore();
      Bind(needed);
    }
    PlanAndSend(one);
  }
}

bool InjectionBurst::Bind(const std::vector<KeySym>& keysyms) {
  const SpareKeycodes::Binding binding = spares_.Bind(keysyms);
  if (binding == SpareKeycodes::Binding::kChanged && keymap_written_) keymap_written_();
  return binding != SpareKeycodes::Binding::kNoRoom;
}

void InjectionBurst::PlanAndSend(const std::vector<InjectedKey>& keys) {
  const SpareFinder bound = [this](KeySym keysym) { return spares_.slots().Find(keysym); };
  std::vector<XKeyAction> actions;
  for (const InjectedKey& key : keys) plan_->Add(key.vk, key.down, bound, actions);
  plan_->JoinModifierTaps(actions);
  Send(actions);
}

void InjectionBurst::Send(const std::vector<XKeyAction>& actions) {
  for (const XKeyAction& action : actions) {
    switch (action.kind) {
      case XKeyAction::Kind::kPress:
      case XKeyAction::Kind::kRelease: {
        const bool press = action.kind == XKeyAction::Kind::kPress;
        XTestFakeKeyEvent(display_, action.value, press ? True : False, CurrentTime);
        sent_down_[action.value] = press;
        if (sent_one_) {
          XFlush(display_);
          sent_one_(action.value, press);
        } else {
          echoes_.emplace_back(action.value, press);
          if (lend_ && ++sent_since_lend_ >= events_before_loan_ && sent_down_.none()) {
            sent_since_lend_ = 0;
            events_before_loan_ = std::min(2 * events_before_loan_, kMostKeyEventsBetweenLoans);
            lend_();
          }
        }
        break;
      }
      case XKeyAction::Kind::kLockGroup:
        XkbLockGroup(display_, XkbUseCoreKbd, action.value);
        break;
    }
  }
}

void InjectionBurst::Pause() {
  if (!plan_) return;
  std::vector<XKeyAction> actions;
  plan_->Pause(actions);
  Send(actions);
  XSync(display_, False);
}

void InjectionBurst::Finish() {
  if (!plan_) return;
  std::vector<XKeyAction> actions;
  plan_->Finish(actions);
  Send(actions);
  XSync(display_, False);
}

void InjectionBurst::LendServerNowAndThen(Lend lend) {
  lend_ = std::move(lend);
  sent_since_lend_ = 0;
  events_before_loan_ = kKeyEventsBeforeFirstLoan;
}

void InjectionBurst::Close() {
  plan_.reset();
  echoes_.clear();
  sent_down_.reset();
}

bool InjectionBurst::TakeEcho(const RawKey& key) {
  if (!key.from_xtest) return false;
  const auto it = std::find(echoes_.begin(), echoes_.end(), std::pair{key.keycode, key.press});
  if (it == echoes_.end()) return false;
  // Echoes before it will not come (the server drops a release of a key that is not down).
  echoes_.erase(echoes_.begin(), std::next(it));
  return true;
}

}  // namespace platform::x11
