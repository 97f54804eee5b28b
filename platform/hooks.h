// System-wide hooks and the input functions of the desktop, with the semantics the keyboard
// hook library was written for: a keyboard hook sees every key event before the focused
// program does and can swallow it; a get-message hook sees each message a program takes from
// its queue (mouse clicks); a journal-playback hook supplies the events the system plays as
// keyboard input; a focus (CBT) hook hears of every focus change.
//
// The hook chains live here, the same for every backend; a backend feeds them the events of
// its desktop (RunKeyboardHooks and friends) and plays what the journal hook supplies.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace platform {

using HHOOK = std::uint64_t;
using HookProc = LRESULT (*)(int code, WPARAM wparam, LPARAM lparam);

constexpr int WH_JOURNALPLAYBACK = 1;
constexpr int WH_KEYBOARD = 2;
constexpr int WH_GETMESSAGE = 3;
constexpr int WH_CBT = 5;

// Hook codes.
constexpr int HC_ACTION = 0;
constexpr int HC_GETNEXT = 1;
constexpr int HC_SKIP = 2;
constexpr int HC_NOREMOVE = 3;
constexpr int HCBT_SETFOCUS = 9;

// The message that means nothing, and the key messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;

// keybd_event flags.
constexpr std::uint32_t KEYEVENTF_EXTENDEDKEY = 0x1;
constexpr std::uint32_t KEYEVENTF_KEYUP = 0x2;

// Key data (the lParam of a keyboard hook call): repeat count in bits 0-15, scan code in
// 16-23, bit 29 Alt held, bit 30 the key was down before, bit 31 the key is being released.
constexpr std::uint32_t kKeyDataAltDown = 1u << 29;
constexpr std::uint32_t kKeyDataWasDown = 1u << 30;
constexpr std::uint32_t kKeyDataRelease = 1u << 31;

// Virtual keys the system's code names.
constexpr int VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
              VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
              VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_NUMPAD0 = 0x60, VK_F1 = 0x70, VK_F10 = 0x79,
              VK_NUMLOCK = 0x90, VK_SCROLL = 0x91;

// A journal event (what HC_GETNEXT fills in). A message that is not a key message (0 in
// particular) plays nothing; a hook that ends the playback inside HC_GETNEXT removes itself
// there, and the backend then plays nothing.
struct EVENTMSG {
  UINT message = 0;
  UINT paramL = 0;  // scan code * 256 + virtual key
  UINT paramH = 0;  // repeat count
  std::uint32_t time = 0;
  HWND hwnd = 0;
};

// A message as the get-message hook sees it.
struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

struct POINT {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// A window's rectangle on the screen; right and bottom lie just outside it.
struct RECT {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// Hooks are system-wide; the most recently installed runs first.
HHOOK SetWindowsHookEx(int id_hook, HookProc procedure);
bool UnhookWindowsHookEx(HHOOK hook);
// Calls the next hook of the chain that hook belongs to; 0 at the end of the chain.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wparam, LPARAM lparam);
bool HasHooks(int id_hook);

// For backends: run the chains. A non-zero answer of the keyboard chain swallows the key.
LRESULT RunKeyboardHooks(int code, WPARAM vk, LPARAM key_data);
void RunGetMessageHooks(const MSG& message);
LRESULT RunCbtHooks(int code, WPARAM wparam, LPARAM lparam);
// HC_GETNEXT: fills event and answers the delay in ms before it is to be played.
LRESULT RunJournalGetNext(EVENTMSG& event);
void RunJournalSkip();

// Key state (bit 0x8000 down, bit 1 toggled) as the system sees it, and key injection.
std::int16_t GetKeyState(int vk);
std::int16_t GetAsyncKeyState(int vk);
void keybd_event(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags, std::uintptr_t extra);

// Focus, foreground and window relations.
constexpr UINT GW_OWNER = 4;
bool IsWindow(HWND window);
HWND GetFocus();
HWND SetFocus(HWND window);
HWND GetForegroundWindow();
bool SetForegroundWindow(HWND window);
HWND GetWindow(HWND window, UINT relation);
std::uint32_t GetWindowThreadProcessId(HWND window);
bool AttachThreadInput(std::uint32_t attach, std::uint32_t to, bool on);
bool GetCaretPos(POINT& point);
bool ClientToScreen(HWND window, POINT& point);
bool GetWindowRect(HWND window, RECT& rect);
std::uint32_t GetTickCount();

}  // namespace platform
