#include "platform/x11/x11_key_grab.h"

#include <X11/XKBlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/x11/x11_errors.h"

namespace platform::x11 {
namespace {

constexpr unsigned kModifierCombinations = 256;

void GrabKey(Display* display, Window root, int keycode, unsigned modifiers) {
  XGrabKey(display, keycode, modifiers, root, False, GrabModeAsync, GrabModeSync);
}

// Which of the requests made since first_serial failed, as indexes into their order.
std::vector<std::size_t> FailedIndexes(const ErrorTrap& trap, unsigned long first_serial,
                                       std::size_t count) {
  std::vector<std::size_t> failed;
  for (const TrappedError& error : trap.errors()) {
    if (error.serial >= first_serial && error.serial < first_serial + count) {
      failed.push_back(error.serial - first_serial);
    }
  }
  return failed;
}

}  // namespace

void KeyGrab::Note(const std::bitset<256>& covered) {
  constexpr std::size_t kChangesKept = 8;
  changes_.emplace_back(NextRequest(display_), covered);
  if (changes_.size() > kChangesKept) changes_.pop_front();
}

void KeyGrab::Grab() {
  for (auto& refused : refused_) refused.reset();
  grabbed_ = true;
  Note(~lifted_);
  if (lifted_.none()) {
    ErrorTrap trap(display_, ErrorTrap::Reporting::kQuiet);
    GrabKey(display_, root_, AnyKey, AnyModifier);
    if (!trap.Failed()) {
      PublishHeld();
      return;
    }
  }
  // Another client holds some key (a grab with AnyKey or AnyModifier is then refused whole),
  // or some keys are to stay free: each key is grabbed on its own.
  GrabKeys(~lifted_);
}

void KeyGrab::GrabKeys(const std::bitset<256>& wanted) {
  int min_keycode = 0;
  int max_keycode = 0;
  XDisplayKeycodes(display_, &min_keycode, &max_keycode);
  std::vector<std::uint8_t> keycodes;
  for (int keycode = min_keycode; keycode <= max_keycode && keycode < 256; ++keycode) {
    if (wanted[static_cast<std::size_t>(keycode)]) {
      keycodes.push_back(static_cast<std::uint8_t>(keycode));
    }
  }
  if (keycodes.empty()) return;
  const unsigned live = LiveModifiers();
  live_modifiers_ = live;
  for (std::uint8_t keycode : GrabEach(keycodes)) {
    refused_[keycode] = GrabEachModifier(keycode, live);
  }
  PublishHeld();
  ReportRefused();
}

void KeyGrab::PublishHeld() {
  // A combination with a modifier no key sets was never asked for: nobody holds it.
  std::bitset<256> asked;
  for (unsigned modifiers = 0; modifiers < kModifierCombinations; ++modifiers) {
    asked[modifiers] = (modifiers & ~live_modifiers_) == 0;
  }
  std::lock_guard lock(held_mutex_);
  for (std::size_t keycode = 0; keycode < held_.size(); ++keycode) {
    held_[keycode] = refused_[keycode] & asked;
  }
}

bool KeyGrab::HeldElsewhere(std::uint8_t keycode, unsigned modifiers) const {
  constexpr unsigned kLocks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
  std::lock_guard lock(held_mutex_);
  for (unsigned locks : kLocks) {
    if (held_[keycode][(modifiers | locks) & 0xFF]) return true;
  }
  return false;
}

void KeyGrab::Lift(const std::bitset<256>& keycodes) {
  const std::bitset<256> newly = keycodes & ~lifted_;
  lifted_ |= keycodes;
  if (!grabbed_ || newly.none()) return;
  Note(~lifted_);
  for (int keycode = 0; keycode < 256; ++keycode) {
    const auto key = static_cast<std::size_t>(keycode);
    if (!newly[key]) continue;
    XUngrabKey(display_, keycode, AnyModifier, root_);
    refused_[key].reset();
  }
  PublishHeld();
  XFlush(display_);
}

void KeyGrab::Unlift() {
  const std::bitset<256> keycodes = lifted_;
  lifted_.reset();
  if (!grabbed_ || keycodes.none()) return;
  Note(~lifted_);
  GrabKeys(keycodes);
  XFlush(display_);
}

unsigned KeyGrab::LiveModifiers() const {
  // A modifier no key sets never shows in a key's state: its combinations need no grab. (The
  // server checks each new grab of a key against all its grabs: every combination left out
  // makes the others cheaper.) A keymap change grabs again, with the modifiers it brings.
  XModifierKeymap* map = XGetModifierMapping(display_);
  if (map == nullptr) return kModifierCombinations - 1;
  const std::unique_ptr<XModifierKeymap, decltype(&XFreeModifiermap)> owned(map, &XFreeModifiermap);
  unsigned live = 0;
  for (int modifier = 0; modifier < 8; ++modifier) {
    for (int i = 0; i < map->max_keypermod; ++i) {
      if (map->modifiermap[modifier * map->max_keypermod + i] != 0) live |= 1u << modifier;
    }
  }
  return live;
}

std::vector<std::uint8_t> KeyGrab::GrabEach(const std::vector<std::uint8_t>& keycodes) {
  ErrorTrap trap(display_, ErrorTrap::Reporting::kQuiet);
  const unsigned long first_serial = NextRequest(display_);
  for (std::uint8_t keycode : keycodes) GrabKey(display_, root_, keycode, AnyModifier);
  trap.Failed();
  std::vector<std::uint8_t> refused;
  for (std::size_t index : FailedIndexes(trap, first_serial, keycodes.size())) {
    refused.push_back(keycodes[index]);
  }
  return refused;
}

std::bitset<256> KeyGrab::GrabEachModifier(std::uint8_t keycode, unsigned live) {
  // The combinations not grabbed count as refused: such a press is watched, not swallowed.
  std::bitset<256> refused;
  std::vector<unsigned> combinations;
  for (unsigned modifiers = 0; modifiers < kModifierCombinations; ++modifiers) {
    if ((modifiers & ~live) == 0) {
      combinations.push_back(modifiers);
    } else {
      refused[modifiers] = true;
    }
  }
  ErrorTrap trap(display_, ErrorTrap::Reporting::kQuiet);
  const unsigned long first_serial = NextRequest(display_);
  for (unsigned modifiers : combinations) GrabKey(display_, root_, keycode, modifiers);
  trap.Failed();
  for (std::size_t index : FailedIndexes(trap, first_serial, combinations.size())) {
    refused[combinations[index]] = true;
  }
  return refused;
}

std::string KeyGrab::NameOf(std::uint8_t keycode, unsigned modifiers) const {
  const char* name = XKeysymToString(XkbKeycodeToKeysym(display_, keycode, 0, 0));
  std::string text;
  if (modifiers & ControlMask) text += "Ctrl+";
  if (modifiers & Mod1Mask) text += "Alt+";
  if (modifiers & ShiftMask) text += "Shift+";
  return text + (name != nullptr ? name : "keycode " + std::to_string(keycode));
}

void KeyGrab::SayRefusedKeyWanted(std::uint8_t keycode, unsigned modifiers) {
  if (told_[keycode]) return;
  told_[keycode] = true;
  const std::string name = NameOf(keycode, modifiers);
  std::fprintf(stderr,
               "The key %s is taken by another program (often the window manager): Quillmark "
               "sees it but cannot keep it from that program. Choose another key in Quillmark, "
               "or free %s in that program.\n",
               name.c_str(), name.c_str());
}

void KeyGrab::ReportRefused() {
  // Window managers hold many keys with some modifiers: a list of them says nothing a user
  // can act on. The key watcher has the user told in plain words when one of them is a key
  // the program wants (SayRefusedKeyWanted).
  if (!DebugReportsWanted()) return;
  std::string names;
  for (int keycode = 0; keycode < 256; ++keycode) {
    const auto key = static_cast<std::size_t>(keycode);
    if (refused_[key].none() || reported_[key]) continue;
    reported_[key] = true;
    const char* name =
        XKeysymToString(XkbKeycodeToKeysym(display_, static_cast<KeyCode>(keycode), 0, 0));
    names += names.empty() ? "" : ", ";
    names += name != nullptr ? name : "keycode " + std::to_string(keycode);
    if (!refused_[key].all()) names += " (with some modifiers)";
  }
  if (names.empty()) return;
  std::fprintf(stderr, "Keys another program holds are watched but cannot be swallowed: %s\n",
               names.c_str());
}

void KeyGrab::Ungrab() {
  if (!grabbed_) return;
  grabbed_ = false;
  Note({});
  XUngrabKey(display_, AnyKey, AnyModifier, root_);
  XFlush(display_);
}

bool KeyGrab::Covers(std::uint8_t keycode, unsigned modifiers, unsigned long serial) const {
  bool grabbed = false;
  for (const auto& [from, covered] : changes_) {
    if (from <= serial) grabbed = covered[keycode];
  }
  return grabbed && !Refused(keycode, modifiers);
}

}  // namespace platform::x11
