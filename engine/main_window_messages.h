// The window messages the main window handles, in one place: those a link library sends or
// posts to it (WM_USER + 0 to + 11), those of the keyboard hook library, and those the main
// window posts to itself. Link libraries include this header too.
#pragma once

#include <cstdint>

#include "dll32/hook_messages.h"
#include "platform/win_types.h"

namespace engine {

// ---- From a link library (sent unless stated)

// wParam the virtual-key code, lParam the window (whole) that gets WM_KEYDOWN and WM_KEYUP.
constexpr platform::UINT UM_POSTKEY = platform::WM_USER + 0;
// lParam the address of a zero-terminated word; answers the address of preview, NUL, text, NUL.
constexpr platform::UINT UM_GETENTRYBYKEYWORD = platform::WM_USER + 1;
constexpr platform::UINT UM_GETCALLINGWINDOW = platform::WM_USER + 2;
// As UM_GETENTRYBYKEYWORD, answering the preview and NUL only.
constexpr platform::UINT UM_GETENTRYPREVIEW = platform::WM_USER + 3;
constexpr platform::UINT UM_GETINPUTFIELDWINDOW = platform::WM_USER + 4;
// wParam 0 the prefix, any other value the suffix; lParam a text with tags, or 0.
constexpr platform::UINT UM_SETPREFIXSUFFIX = platform::WM_USER + 5;
// WM_USER + 6 is not used.
// wParam a KeyCode; answers ProgramKey.
constexpr platform::UINT UM_ISPROGRAMKEY = platform::WM_USER + 7;
constexpr platform::UINT UM_GETDICTIONARY = platform::WM_USER + 8;
constexpr platform::UINT UM_GETCARETPOS = platform::WM_USER + 9;
// lParam a word followed by commas; answers as UM_GETENTRYBYKEYWORD.
constexpr platform::UINT UM_GETENTRYBYPREFIX = platform::WM_USER + 10;
// Posted. lParam a zero-terminated word that stays valid until it is handled, or 0.
constexpr platform::UINT UM_ADDENTRYFROMTEXT = platform::WM_USER + 11;

constexpr platform::UINT kFirstLinkMessage = UM_POSTKEY;
constexpr platform::UINT kLastLinkMessage = UM_ADDENTRYFROMTEXT;

// The answers of UM_ISPROGRAMKEY.
enum class ProgramKey : std::int16_t {
  kNone = 0,
  kHotKey = 1,
  kFileShortcut = 2,
  kEntryShortcut = 3,
};

// ---- From the keyboard hook library

using hook_library::UM_HOOKKEY;
using hook_library::UM_JAMMEDKEYDOWN;
using hook_library::UM_JAMMEDKEYUP;
using hook_library::UM_MOUSECLICKED;
using hook_library::UM_RETYPEKEY;
using hook_library::UM_STARTPLAYBACK;

using hook_library::HookKeyKind;
using hook_library::kHookKeyDown;
using hook_library::kHookKeyTriggerReleased;
using hook_library::kHookKeyUp;
using hook_library::TriggerReleaseWindow;

// ---- Posted by the main window to itself (UM_TYPEIT may come from a link library too)

constexpr platform::UINT UM_RUNFILESHORTCUT = platform::WM_USER + 200;
constexpr platform::UINT UM_INSERTJAMMEDKEY = platform::WM_USER + 201;
constexpr platform::UINT UM_TYPEIT = platform::WM_USER + 202;
constexpr platform::UINT UM_STARTTYPING = platform::WM_USER + 203;

}  // namespace engine
