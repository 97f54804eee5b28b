#include "platform/x11/x11_keymap_reader.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace platform::x11 {
namespace {

struct KeyboardDeleter {
  void operator()(XkbDescPtr xkb) const { XkbFreeKeyboard(xkb, 0, True); }
};

// The keysym of a key with those modifiers held, kNoSymbol when the key ignores one of them
// (Shift on the space bar, AltGr on a letter of a US layout): that level does not exist.
KeySym LookUp(XkbDescPtr xkb, int keycode, unsigned modifiers, int group) {
  unsigned consumed = 0;
  KeySym keysym = kNoSymbol;
  const unsigned state = XkbBuildCoreState(modifiers, group);
  if (!XkbTranslateKeyCode(xkb, static_cast<KeyCode>(keycode), state, &consumed, &keysym)) {
    return kNoSymbol;
  }
  return (consumed & modifiers) == modifiers ? keysym : kNoSymbol;
}

// The real modifier a key with that keysym (at its first level) sets, 0 for none.
unsigned ModifierOf(XkbDescPtr xkb, KeySym keysym) {
  for (int keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode) {
    if (XkbKeyNumSyms(xkb, keycode) > 0 && XkbKeySymsPtr(xkb, keycode)[0] == keysym) {
      if (xkb->map->modmap[keycode] != 0) return xkb->map->modmap[keycode];
    }
  }
  return 0;
}

}  // namespace

int CurrentGroup(Display* display) {
  XkbStateRec state{};
  XkbGetState(display, XkbUseCoreKbd, &state);
  return state.group;
}

std::shared_ptr<const Keymap> ReadKeymap(Display* display, int group,
                                         const std::bitset<256>& skip) {
  const std::unique_ptr<XkbDescRec, KeyboardDeleter> xkb(
      XkbGetMap(display, XkbAllClientInfoMask, XkbUseCoreKbd));
  std::vector<KeymapKey> keys;
  if (!xkb) return std::make_shared<const Keymap>(keys);
  const unsigned altgr = ModifierOf(xkb.get(), XK_ISO_Level3_Shift);
  const unsigned num_lock = ModifierOf(xkb.get(), XK_Num_Lock);
  const unsigned level_modifiers[] = {0, ShiftMask, altgr, ShiftMask | altgr};

  for (int keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode) {
    if (skip[static_cast<std::size_t>(keycode)]) continue;
    KeymapKey key;
    key.keycode = static_cast<std::uint8_t>(keycode);
    for (int level = 0; level < 4; ++level) {
      // Without an AltGr modifier the upper levels cannot be reached.
      if (level >= Keymap::kAltGrLevel && altgr == 0) break;
      key.levels[level] = LookUp(xkb.get(), keycode, level_modifiers[level], group);
    }
    key.num_lock = num_lock != 0 ? LookUp(xkb.get(), keycode, num_lock, group) : kNoSymbol;
    keys.push_back(key);
  }
  return std::make_shared<const Keymap>(keys);
}

}  // namespace platform::x11
