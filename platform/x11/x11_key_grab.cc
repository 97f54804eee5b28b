#include "platform/x11/x11_key_grab.h"

#include <X11/XKBlib.h>

#include <cstdio>
#include <string>

#include "platform/x11/x11_errors.h"

namespace platform::x11 {
namespace {

constexpr int kModifierCombinations = 256;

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

void KeyGrab::Note(bool grabbed) {
  constexpr std::size_t kChangesKept = 8;
  grabbed_ = grabbed;
  changes_.emplace_back(NextRequest(display_), grabbed);
  if (changes_.size() > kChangesKept) changes_.pop_front();
}

void KeyGrab::Grab() {
  for (auto& refused : refused_) refused.reset();
  Note(true);
  {
    ErrorTrap trap(display_, ErrorTrap::Reporting::kQuiet);
    GrabKey(display_, root_, AnyKey, AnyModifier);
    if (!trap.Failed()) return;
  }
  // Another client holds some key: a grab with AnyKey or AnyModifier is then refused whole,
  // so each key is grabbed on its own, and a refused key with each modifier combination.
  int min_keycode = 0;
  int max_keycode = 0;
  XDisplayKeycodes(display_, &min_keycode, &max_keycode);
  std::vector<std::uint8_t> keycodes;
  for (int keycode = min_keycode; keycode <= max_keycode && keycode < 256; ++keycode) {
    keycodes.push_back(static_cast<std::uint8_t>(keycode));
  }
  for (std::uint8_t keycode : GrabEach(keycodes)) refused_[keycode] = GrabEachModifier(keycode);
  ReportRefused();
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

std::bitset<256> KeyGrab::GrabEachModifier(std::uint8_t keycode) {
  ErrorTrap trap(display_, ErrorTrap::Reporting::kQuiet);
  const unsigned long first_serial = NextRequest(display_);
  for (int modifiers = 0; modifiers < kModifierCombinations; ++modifiers) {
    GrabKey(display_, root_, keycode, static_cast<unsigned>(modifiers));
  }
  trap.Failed();
  std::bitset<256> refused;
  for (std::size_t index : FailedIndexes(trap, first_serial, kModifierCombinations)) {
    refused[index] = true;
  }
  return refused;
}

void KeyGrab::ReportRefused() {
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
  Note(false);
  XUngrabKey(display_, AnyKey, AnyModifier, root_);
  XFlush(display_);
}

bool KeyGrab::Covers(std::uint8_t keycode, unsigned modifiers, unsigned long serial) const {
  bool grabbed = false;
  for (const auto& [from, state] : changes_) {
    if (from <= serial) grabbed = state;
  }
  return grabbed && !refused_[keycode][modifiers & 0xFF];
}

}  // namespace platform::x11
