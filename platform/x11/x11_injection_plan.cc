#include "platform/x11/x11_injection_plan.h"

#include <algorithm>

#include "platform/hooks.h"
#include "platform/keyboard_layout.h"
#include "platform/x11/x11_keysyms.h"

namespace platform::x11 {
namespace {

bool IsNumpadDigit(std::uint8_t vk) { return vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9; }

}  // namespace

InjectionPlan::InjectionPlan(std::shared_ptr<const Keymap> keymap, std::uint8_t base_group,
                             const std::bitset<256>& held_elsewhere)
    : keymap_(std::move(keymap)),
      base_group_(base_group),
      group_(base_group),
      shift_(keymap_->KeycodeOf(VK_SHIFT)),
      control_(keymap_->KeycodeOf(VK_CONTROL)),
      alt_(keymap_->KeycodeOf(VK_MENU)),
      altgr_(keymap_->altgr_keycode()),
      held_elsewhere_(held_elsewhere) {}

void InjectionPlan::JoinModifierTaps(std::vector<XKeyAction>& actions) const {
  const auto is_modifier = [this](std::uint8_t keycode) {
    return keycode != 0 &&
           (keycode == shift_ || keycode == control_ || keycode == alt_ || keycode == altgr_);
  };
  std::size_t kept = 0;
  for (const XKeyAction& action : actions) {
    if (kept > 0 && action.kind == XKeyAction::Kind::kPress && is_modifier(action.value) &&
        actions[kept - 1] == XKeyAction{XKeyAction::Kind::kRelease, action.value}) {
      --kept;
      continue;
    }
    actions[kept++] = action;
  }
  actions.resize(kept);
}

void InjectionPlan::Add(std::uint8_t vk, bool down, const SpareFinder& spares,
                        std::vector<XKeyAction>& out) {
  if (down && GiveBack(vk == VK_MENU ? alt_ : keymap_->KeycodeOf(vk), out)) {
    windows_down_[vk] = true;
    return;
  }
  if (vk == VK_MENU) {
    AddAlt(down, spares, out);
    windows_down_[vk] = down;
    return;
  }
  const bool numpad_entry =
      alt_state_ == AltState::kHeldBack || alt_state_ == AltState::kNumpadEntry;
  if (numpad_entry && IsNumpadDigit(vk) && !windows_down_[VK_CONTROL] && !windows_down_[VK_SHIFT]) {
    if (down) {
      alt_state_ = AltState::kNumpadEntry;
      // Windows takes the code modulo 256.
      numpad_code_ = (numpad_code_ * 10 + (vk - VK_NUMPAD0)) & 0xFF;
    }
    return;
  }
  if (!down) {
    ReleaseKey(vk, out);
    windows_down_[vk] = false;
    return;
  }
  // A key pressed while Alt is held back shows what Alt is for.
  if (TypesAltGr(vk)) {
    if (alt_state_ == AltState::kHeldBack) alt_state_ = AltState::kAltGr;
  } else {
    SendHeldBackAlt(out);
  }
  PressKey(vk, spares, out);
  windows_down_[vk] = true;
}

bool InjectionPlan::TypesAltGr(std::uint8_t vk) const {
  if (!windows_down_[VK_CONTROL] || !windows_down_[VK_MENU] || altgr_ == 0) return false;
  const std::uint8_t keycode = keymap_->KeycodeOf(vk);
  const int level = Keymap::kAltGrLevel + (windows_down_[VK_SHIFT] ? 1 : 0);
  return keycode != 0 && keymap_->KeysymAt(keycode, level) != kNoSymbol;
}

void InjectionPlan::AddAlt(bool down, const SpareFinder& spares, std::vector<XKeyAction>& out) {
  if (down) {
    if (alt_state_ == AltState::kUp) alt_state_ = AltState::kHeldBack;
    return;
  }
  switch (alt_state_) {
    case AltState::kNumpadEntry:
      TypeCharacter(static_cast<std::uint8_t>(numpad_code_), spares, out);
      break;
    case AltState::kHeldBack:  // Alt alone: a tap
      Press(alt_, out);
      Release(alt_, out);
      break;
    case AltState::kPressed:
      Release(alt_, out);
      break;
    case AltState::kUp:
      LetGoOfForeignKey(alt_, out);
      given_up_[alt_] = true;
      break;
    case AltState::kAltGr:
      break;
  }
  alt_state_ = AltState::kUp;
  numpad_code_ = 0;
}

void InjectionPlan::SendHeldBackAlt(std::vector<XKeyAction>& out) {
  // Another key than a digit: Alt was meant as Alt (an entry begun is given up).
  if (alt_state_ != AltState::kHeldBack && alt_state_ != AltState::kNumpadEntry &&
      alt_state_ != AltState::kAltGr) {
    return;
  }
  LockGroup(base_group_, out);
  Press(alt_, out);
  alt_state_ = AltState::kPressed;
  numpad_code_ = 0;
}

void InjectionPlan::PressKey(std::uint8_t vk, const SpareFinder& spares,
                             std::vector<XKeyAction>& out) {
  const std::uint8_t keycode = keymap_->KeycodeOf(vk);
  if (TypesAltGr(vk)) {
    LockGroup(base_group_, out);
    TapWith(keycode, windows_down_[VK_SHIFT], true, out);
    tapped_[vk] = true;
    return;
  }
  if (keycode != 0) {
    LockGroup(base_group_, out);
    Press(keycode, out);
    return;
  }
  const KeySym keysym = FunctionKeysymOfVirtualKey(vk);
  if (keysym != kNoSymbol && TypeKeysym(keysym, spares, out)) tapped_[vk] = true;
}

void InjectionPlan::ReleaseKey(std::uint8_t vk, std::vector<XKeyAction>& out) {
  if (tapped_[vk]) {
    tapped_[vk] = false;
    return;
  }
  const std::uint8_t keycode = keymap_->KeycodeOf(vk);
  if (keycode != 0 && !pressed_[keycode]) {
    LetGoOfForeignKey(keycode, out);
    given_up_[keycode] = true;
    return;
  }
  Release(keycode, out);
}

std::bitset<256> InjectionPlan::TakeGivenBack() {
  const std::bitset<256> keys = given_back_;
  given_back_.reset();
  return keys;
}

bool InjectionPlan::GiveBack(std::uint8_t keycode, std::vector<XKeyAction>& out) {
  if (keycode == 0 || !given_up_[keycode] || pressed_[keycode]) return false;
  // The program presses again a key of the user's it let go for the text (the typing engine
  // does so with the modifiers the user still holds): the press gives the server back the
  // user's hold, and the key stays the user's. The plan does not hold it, so nothing lets go
  // of it under the user's hand, and the hand's release is its end.
  given_up_[keycode] = false;
  given_back_[keycode] = true;
  held_elsewhere_[keycode] = true;
  out.push_back({XKeyAction::Kind::kPress, keycode});
  return true;
}

void InjectionPlan::LetGoOfForeignKey(std::uint8_t keycode, std::vector<XKeyAction>& out) {
  // A key the plan did not press, which the user holds: the program lets go of it (the
  // typing engine lets go of held modifiers before a text), or the plan is about to press it.
  // XTest can let go of a key XTest holds; the server ignores it for a key only a keyboard
  // holds.
  out.push_back({XKeyAction::Kind::kRelease, keycode});
  held_elsewhere_[keycode] = false;
}

void InjectionPlan::TypeCharacter(std::uint8_t character, const SpareFinder& spares,
                                  std::vector<XKeyAction>& out) {
  if (character < 0x20 || character == 0x7F) {
    // A control code types the key that gives it without modifiers (13: Enter), if any.
    const std::int16_t scan = UsKeyboardLayout().VkKeyScan(character);
    if (scan == -1 || (scan & 0xFF00) != 0) return;
    const std::uint8_t keycode = keymap_->KeycodeOf(static_cast<std::uint8_t>(scan));
    if (keycode == 0) return;
    LockGroup(base_group_, out);
    TapWith(keycode, false, false, out);
    return;
  }
  const KeySym legacy = LegacyKeysymOfCharacter(character);
  if (legacy != kNoSymbol && keymap_->Find(legacy)) {
    TypeKeysym(legacy, spares, out);
    return;
  }
  TypeKeysym(KeysymOfCharacter(character), spares, out);
}

bool InjectionPlan::TypeKeysym(KeySym keysym, const SpareFinder& spares,
                               std::vector<XKeyAction>& out) {
  if (keysym == kNoSymbol) return false;
  if (const auto placement = keymap_->Find(keysym)) {
    LockGroup(base_group_, out);
    TapWith(placement->keycode, (placement->level & 1) != 0,
            placement->level >= Keymap::kAltGrLevel, out);
    return true;
  }
  const std::optional<SpareSlot> slot = spares(keysym);
  if (!slot) return false;
  LockGroup(slot->group, out);
  TapWith(slot->keycode, slot->level == 1, false, out);
  return true;
}

void InjectionPlan::TapWith(std::uint8_t keycode, bool shift, bool altgr,
                            std::vector<XKeyAction>& out) {
  struct Modifier {
    std::uint8_t keycode;
    bool wanted;
  };
  const Modifier modifiers[] = {{control_, false}, {alt_, false}, {shift_, shift}, {altgr_, altgr}};
  std::vector<std::uint8_t> changed;
  for (const Modifier& modifier : modifiers) {
    if (modifier.keycode == 0 || modifier.keycode == keycode) continue;
    if (pressed_[modifier.keycode] == modifier.wanted) continue;
    if (modifier.wanted) {
      Press(modifier.keycode, out);
    } else {
      Release(modifier.keycode, out);
    }
    changed.push_back(modifier.keycode);
  }
  Press(keycode, out);
  Release(keycode, out);
  for (auto it = changed.rbegin(); it != changed.rend(); ++it) {
    if (pressed_[*it]) {
      Release(*it, out);
    } else {
      Press(*it, out);
    }
  }
}

void InjectionPlan::LockGroup(std::uint8_t group, std::vector<XKeyAction>& out) {
  if (group == group_) return;
  out.push_back({XKeyAction::Kind::kLockGroup, group});
  group_ = group;
}

void InjectionPlan::Press(std::uint8_t keycode, std::vector<XKeyAction>& out) {
  if (keycode == 0) return;
  if (held_elsewhere_[keycode] && !pressed_[keycode]) LetGoOfForeignKey(keycode, out);
  out.push_back({XKeyAction::Kind::kPress, keycode});
  if (!pressed_[keycode]) pressed_order_.push_back(keycode);
  pressed_[keycode] = true;
}

void InjectionPlan::Release(std::uint8_t keycode, std::vector<XKeyAction>& out) {
  if (keycode == 0 || !pressed_[keycode]) return;
  out.push_back({XKeyAction::Kind::kRelease, keycode});
  pressed_[keycode] = false;
  std::erase(pressed_order_, keycode);
}

void InjectionPlan::Finish(std::vector<XKeyAction>& out) {
  while (!pressed_order_.empty()) Release(pressed_order_.back(), out);
  LockGroup(base_group_, out);
  windows_down_.reset();
  tapped_.reset();
  given_up_.reset();
  alt_state_ = AltState::kUp;
  numpad_code_ = 0;
}

}  // namespace platform::x11
