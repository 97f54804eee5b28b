// The desktop the system runs on: one backend chosen at start (the real X11 desktop when a
// display is set, the simulated one in tests). Everything that differs between them is
// behind this interface; nothing outside platform/ sees a backend.
#pragma once

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/date_time.h"
#include "platform/hooks.h"
#include "platform/keyboard_layout.h"
#include "platform/win_types.h"

namespace platform {

struct ScreenSize {
  int width = 0;
  int height = 0;
};

enum class CursorShape { kDefault, kArrow, kHourGlass };

// The modifiers held with a key, as a shortcut names them.
struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool operator==(const KeyModifiers&) const = default;
};

// What the windowing toolkit of a program supplies: message boxes and the screen cursor.
// A program without windows (or a test) leaves the defaults, which write to stderr.
struct UserInterfaceHooks {
  // Answers the modal result (1 OK, ...).
  std::function<int(std::string_view text, std::string_view caption, UINT type)> message_box;
  std::function<CursorShape()> get_cursor;
  std::function<void(CursorShape)> set_cursor;
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  virtual std::string_view BackendName() const = 0;
  // Names the desktop for what must be one per user and desktop (the hook library's lock):
  // the display a real desktop shows on.
  virtual std::string DesktopName() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? display : std::string(BackendName());
  }
  virtual Clipboard& clipboard() = 0;
  virtual const KeyboardLayout& keyboard_layout() = 0;
  virtual void MessageBeep(UINT type) = 0;
  virtual ScreenSize Screen() = 0;
  virtual TDateTime Now() = 0;

  // Input and focus, behind the functions of platform/hooks.h. A backend feeds the hook
  // chains with the events of its desktop and plays the journal while a journal-playback
  // hook is installed (the hook chain tells it through JournalPlaybackChanged).
  virtual std::int16_t GetKeyState(int /*vk*/) { return 0; }
  virtual std::int16_t GetAsyncKeyState(int vk) { return GetKeyState(vk); }
  virtual void KeyboardEvent(std::uint8_t /*vk*/, std::uint8_t /*scan*/, std::uint32_t /*flags*/,
                             std::uintptr_t /*extra*/) {}
  virtual void JournalPlaybackChanged(bool /*installed*/) {}
  // The first keyboard hook has been installed, or the last removed: a desktop that must
  // take the keys from other programs to show them to the hooks does so only meanwhile.
  virtual void KeyboardHookChanged(bool /*installed*/) {}
  // Whether another program holds the key with these modifiers: a keyboard hook then sees
  // its presses but cannot swallow them, and that program gets them too. A desktop that
  // cannot tell answers false.
  virtual bool KeyHeldElsewhere(std::uint8_t /*vk*/, KeyModifiers /*modifiers*/) { return false; }
  // The program's toolkit says one of its windows is active now: a desktop that tells the
  // program when another program takes the focus from it (WM_ACTIVATEAPP) watches from here.
  virtual void ApplicationActivated() {}
  // Whether the window still exists (a desktop that cannot tell answers true).
  virtual bool IsWindow(HWND /*window*/) const { return true; }
  virtual HWND GetFocus() { return kNoWindow; }
  virtual HWND SetFocus(HWND /*window*/) { return kNoWindow; }
  virtual HWND GetForegroundWindow() { return kNoWindow; }
  virtual bool SetForegroundWindow(HWND /*window*/) { return false; }
  virtual HWND GetWindow(HWND /*window*/, UINT /*relation*/) { return kNoWindow; }
  // A top-level window of the program's toolkit, which it has shown: when the desktop has
  // not put it on the screen (a window manager that was starting missed the request), it is
  // asked for again.
  virtual void ShowAgainIfUnseen(HWND /*window*/) {}
  virtual std::uint32_t GetWindowThreadProcessId(HWND /*window*/) { return 0; }
  virtual bool AttachThreadInput(std::uint32_t /*attach*/, std::uint32_t /*to*/, bool /*on*/) {
    return false;
  }
  virtual bool GetCaretPos(POINT& /*point*/) { return false; }
  virtual bool ClientToScreen(HWND /*window*/, POINT& /*point*/) { return false; }
  virtual bool GetWindowRect(HWND /*window*/, RECT& /*rect*/) { return false; }
  virtual std::uint32_t GetTickCount() = 0;
};

// The desktop in use. Before one is installed, the sim backend is created on first use.
Desktop& CurrentDesktop();
// Installs a backend (start-up and tests); answers the previous one.
std::unique_ptr<Desktop> InstallDesktop(std::unique_ptr<Desktop> desktop);

void MessageBeep(UINT type);
bool KeyHeldElsewhere(std::uint8_t vk, KeyModifiers modifiers);
int MessageBox(std::string_view text, std::string_view caption, UINT type);
CursorShape GetScreenCursor();
void SetScreenCursor(CursorShape shape);
void SetUserInterfaceHooks(UserInterfaceHooks hooks);

// Sets the screen cursor and puts the previous one back when it goes out of scope.
class ScopedCursor {
 public:
  explicit ScopedCursor(CursorShape shape) : previous_(GetScreenCursor()) {
    SetScreenCursor(shape);
  }
  ~ScopedCursor() { SetScreenCursor(previous_); }
  ScopedCursor(const ScopedCursor&) = delete;
  ScopedCursor& operator=(const ScopedCursor&) = delete;

 private:
  CursorShape previous_;
};

}  // namespace platform
