// Characters and keys as X names them (keysyms), and the virtual keys Windows gives the keys
// that type no character.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::x11 {

// The type X gives keysyms (X11/X.h), named here so that headers of ours need not bring in
// X's macros.
using KeySym = unsigned long;
constexpr KeySym kNoSymbol = 0;

// The keysym that types a Windows-1252 character: its code point for Latin-1, 0x1000000 +
// the code point otherwise. kNoSymbol for control characters.
KeySym KeysymOfCharacter(std::uint8_t character);
// The older keysym some keymaps carry for a character beyond Latin-1 (EuroSign, OE, ...);
// kNoSymbol when there is none.
KeySym LegacyKeysymOfCharacter(std::uint8_t character);
// The Windows-1252 character a keysym types, either spelling.
std::optional<std::uint8_t> CharacterOfKeysym(KeySym keysym);

// The virtual key of a key that types no character (Return, F1, Shift, the numeric pad,
// ...), or nothing. The numeric pad's digits give VK_NUMPAD0..9.
std::optional<std::uint8_t> VirtualKeyOfFunctionKeysym(KeySym keysym);
// The first keysym of that table for a virtual key, kNoSymbol when it names no such key.
KeySym FunctionKeysymOfVirtualKey(std::uint8_t vk);

}  // namespace platform::x11
