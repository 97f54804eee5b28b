#include "platform/x11/x11_spare_keycodes.h"

#include <X11/XKBlib.h>

#include <algorithm>
#include <memory>

#include "platform/x11/x11_errors.h"

namespace platform::x11 {
namespace {

struct KeyboardDeleter {
  void operator()(XkbDescPtr xkb) const { XkbFreeKeyboard(xkb, 0, True); }
};
using KeyboardDescription = std::unique_ptr<XkbDescRec, KeyboardDeleter>;

KeyboardDescription FetchMap(Display* display) {
  return KeyboardDescription(XkbGetMap(display, XkbKeySymsMask | XkbKeyTypesMask, XkbUseCoreKbd));
}

bool IsEmpty(XkbDescPtr xkb, int keycode) {
  const int count = XkbKeyNumSyms(xkb, keycode);
  const KeySym* syms = XkbKeySymsPtr(xkb, keycode);
  return std::all_of(syms, syms + count, [](KeySym keysym) { return keysym == kNoSymbol; });
}

bool HasModifier(const XModifierKeymap& modifiers, int keycode) {
  const int count = 8 * modifiers.max_keypermod;
  return std::find(modifiers.modifiermap, modifiers.modifiermap + count, keycode) !=
         modifiers.modifiermap + count;
}

// The keycodes that have no keysym in any group and no modifier.
std::vector<std::uint8_t> FindEmptyKeycodes(Display* display) {
  std::vector<std::uint8_t> keycodes;
  const KeyboardDescription xkb = FetchMap(display);
  XModifierKeymap* modifiers = XGetModifierMapping(display);
  if (xkb && modifiers != nullptr) {
    for (int keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode) {
      if (IsEmpty(xkb.get(), keycode) && !HasModifier(*modifiers, keycode)) {
        keycodes.push_back(static_cast<std::uint8_t>(keycode));
      }
    }
  }
  if (modifiers != nullptr) XFreeModifiermap(modifiers);
  return keycodes;
}

}  // namespace

SpareKeycodes::SpareKeycodes(Display* display)
    : display_(display), slots_(FindEmptyKeycodes(display)) {}

SpareKeycodes::~SpareKeycodes() { Restore(); }

SpareKeycodes::Binding SpareKeycodes::Bind(const std::vector<KeySym>& keysyms) {
  const auto changed = slots_.Assign(keysyms);
  if (!changed) return Binding::kNoRoom;
  if (changed->empty()) return Binding::kAlreadyBound;
  Write(*changed);
  return Binding::kChanged;
}

void SpareKeycodes::Restore() {
  if (slots_.empty()) return;
  std::vector<std::uint8_t> bound;
  const std::bitset<256> keycodes = slots_.bound_keycodes();
  for (std::uint8_t keycode : slots_.keycodes()) {
    if (keycodes[keycode]) bound.push_back(keycode);
  }
  slots_.Clear();
  Write(bound);
}

void SpareKeycodes::Write(const std::vector<std::uint8_t>& keycodes) {
  const KeyboardDescription xkb = FetchMap(display_);
  if (!xkb || keycodes.empty()) return;
  XkbMapChangesRec changes{};
  int types[SpareSlots::kGroups];
  std::fill(std::begin(types), std::end(types), XkbTwoLevelIndex);
  for (std::uint8_t keycode : keycodes) {
    const auto keysyms = slots_.KeysymsOf(keycode);
    const bool empty =
        std::all_of(keysyms.begin(), keysyms.end(), [](KeySym k) { return k == kNoSymbol; });
    const int groups = empty ? 0 : SpareSlots::kGroups;
    if (XkbChangeTypesOfKey(xkb.get(), keycode, groups, XkbAllGroupsMask, types, &changes) !=
        Success) {
      continue;
    }
    if (empty) continue;
    KeySym* syms = XkbResizeKeySyms(xkb.get(), keycode, SpareSlots::kSlotsPerKeycode);
    if (syms != nullptr) std::copy(keysyms.begin(), keysyms.end(), syms);
  }
  const auto [low, high] = std::minmax_element(keycodes.begin(), keycodes.end());
  changes.changed |= XkbKeySymsMask;
  changes.first_key_sym = *low;
  changes.num_key_syms = static_cast<unsigned char>(*high - *low + 1);
  ErrorTrap trap(display_);
  XkbChangeMap(display_, xkb.get(), &changes);
  for (const int device : also_written_) {
    xkb->device_spec = static_cast<unsigned short>(device);
    XkbChangeMap(display_, xkb.get(), &changes);
  }
  // The server has made the change, and sent every client its notice of it, before any key
  // that uses it.
  trap.Failed();
}

}  // namespace platform::x11
