// How the key events the program injects (Windows' view: virtual keys going down and up)
// are played on an X keyboard. Most are pressed and released as they come; three things
// Windows does itself are done here:
// - Alt+NumPad: Alt held, digits typed on the numeric pad, Alt released types the character
//   of that Windows-1252 code. Alt is held back until it is clear whether digits follow;
//   the character is typed where the keymap has it, else on a spare keycode bound to it.
// - Ctrl+Alt stands for AltGr: a key pressed with both types its AltGr level when the key
//   has one (Ctrl and Alt are let go on the X side meanwhile).
// - A key the keymap lacks (F13, ...) is typed on a spare keycode bound to its keysym.
// Nothing it presses is left down: Finish lets go of everything at the end of a burst. A key
// of the user's that it let go for the text and is asked to press again is the user's again.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/x11/x11_keymap.h"

namespace platform::x11 {

struct XKeyAction {
  enum class Kind : std::uint8_t { kPress, kRelease, kLockGroup };
  Kind kind = Kind::kPress;
  std::uint8_t value = 0;  // the keycode, or the group to lock
  bool operator==(const XKeyAction&) const = default;
};

// Where a keysym the keymap lacks is bound for the moment: a spare keycode, the group and
// the level (0 plain, 1 with Shift) that type it.
struct SpareSlot {
  std::uint8_t keycode = 0;
  std::uint8_t group = 0;
  std::uint8_t level = 0;
};
using SpareFinder = std::function<std::optional<SpareSlot>(KeySym)>;

class InjectionPlan {
 public:
  // held_elsewhere: the keys down on the X keyboard that the plan did not press (the user's,
  // another client's). X drops the press of a key that is down already, where Windows would
  // repeat it: such a key is let go before the plan presses it.
  InjectionPlan(std::shared_ptr<const Keymap> keymap, std::uint8_t base_group,
                const std::bitset<256>& held_elsewhere = {});

  // The X actions of one injected event.
  void Add(std::uint8_t vk, bool down, const SpareFinder& spares, std::vector<XKeyAction>& out);
  // A pause in the program's keys: the group goes back, keys held stay held.
  void Pause(std::vector<XKeyAction>& out) { LockGroup(base_group_, out); }
  // The end: lets go of every key still pressed, puts the group back.
  void Finish(std::vector<XKeyAction>& out);
  bool HoldsKeys() const { return !pressed_order_.empty(); }
  // The keys pressed again for the user since the last call: XTest's keyboard holds them for
  // the user's hand, until the hand lets go.
  std::bitset<256> TakeGivenBack();
  const std::bitset<256>& pressed() const { return pressed_; }
  // Of a modifier let go and pressed again at once, neither goes to X: the key stays down
  // between the characters it shifts, as a typist's does, at two key events less each time.
  void JoinModifierTaps(std::vector<XKeyAction>& actions) const;

 private:
  // Alt is held back from X until the next key shows what it is for: digits of an
  // Alt+NumPad entry, AltGr with Ctrl, or Alt itself.
  enum class AltState { kUp, kHeldBack, kNumpadEntry, kAltGr, kPressed };

  void AddAlt(bool down, const SpareFinder& spares, std::vector<XKeyAction>& out);
  void PressKey(std::uint8_t vk, const SpareFinder& spares, std::vector<XKeyAction>& out);
  void ReleaseKey(std::uint8_t vk, std::vector<XKeyAction>& out);
  void SendHeldBackAlt(std::vector<XKeyAction>& out);
  // Whether the key, pressed now, types its AltGr level (Ctrl and Alt held, the key has it).
  bool TypesAltGr(std::uint8_t vk) const;
  void TypeCharacter(std::uint8_t character, const SpareFinder& spares,
                     std::vector<XKeyAction>& out);
  bool TypeKeysym(KeySym keysym, const SpareFinder& spares, std::vector<XKeyAction>& out);
  // Taps a key with exactly Shift and AltGr as asked on the X side, Ctrl and Alt let go,
  // and puts the modifiers back afterwards.
  void TapWith(std::uint8_t keycode, bool shift, bool altgr, std::vector<XKeyAction>& out);
  void LockGroup(std::uint8_t group, std::vector<XKeyAction>& out);
  void Press(std::uint8_t keycode, std::vector<XKeyAction>& out);
  void Release(std::uint8_t keycode, std::vector<XKeyAction>& out);
  void LetGoOfForeignKey(std::uint8_t keycode, std::vector<XKeyAction>& out);
  // A press of a key given up (below): pressed for the user, not held by the plan; false
  // for any other key.
  bool GiveBack(std::uint8_t keycode, std::vector<XKeyAction>& out);

  std::shared_ptr<const Keymap> keymap_;
  std::uint8_t base_group_;
  std::uint8_t group_;
  std::uint8_t shift_, control_, alt_, altgr_;  // the modifier keycodes
  std::bitset<256> held_elsewhere_;
  std::bitset<256> windows_down_;
  std::bitset<256> tapped_;  // typed whole at their press: their release does nothing
  // Keys of the user's that the program let go (a modifier held when the text began).
  std::bitset<256> given_up_;
  std::bitset<256> given_back_;
  std::bitset<256> pressed_;
  std::vector<std::uint8_t> pressed_order_;
  AltState alt_state_ = AltState::kUp;
  unsigned numpad_code_ = 0;
};

}  // namespace platform::x11
