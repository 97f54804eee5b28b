// The real desktop: an X server. Keys are watched and injected by the key watcher's thread,
// the clipboard is served by the selection thread, each on its own connection; focus and
// the other window functions use the desktop's own connection, under a lock, since the
// keyboard hooks ask for them from the watcher's thread. X's own headers stay inside.
#pragma once

#include <memory>
#include <optional>

#include "platform/desktop.h"

namespace platform::x11 {

class X11Desktop : public Desktop {
 public:
  // Nothing when the server cannot be reached (the DISPLAY variable when empty).
  static std::unique_ptr<X11Desktop> Open(const char* display_name = nullptr);
  ~X11Desktop() override;

  std::string_view BackendName() const override { return "x11"; }
  Clipboard& clipboard() override;
  const KeyboardLayout& keyboard_layout() override;
  void MessageBeep(UINT type) override;
  ScreenSize Screen() override;
  TDateTime Now() override;
  std::uint32_t GetTickCount() override;

  std::int16_t GetKeyState(int vk) override;
  void KeyboardEvent(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags,
                     std::uintptr_t extra) override;
  void JournalPlaybackChanged(bool installed) override;
  void KeyboardHookChanged(bool installed) override;
  bool KeyHeldElsewhere(std::uint8_t vk, KeyModifiers modifiers) override;
  void ApplicationActivated() override;
  bool IsWindow(HWND window) const override;
  HWND GetFocus() override;
  HWND SetFocus(HWND window) override;
  HWND GetForegroundWindow() override;
  bool SetForegroundWindow(HWND window) override;
  HWND GetWindow(HWND window, UINT relation) override;
  void ShowAgainIfUnseen(HWND window) override;
  std::uint32_t GetWindowThreadProcessId(HWND window) override;
  bool AttachThreadInput(std::uint32_t attach, std::uint32_t to, bool on) override;
  bool GetCaretPos(POINT& point) override;
  bool ClientToScreen(HWND window, POINT& point) override;
  bool GetWindowRect(HWND window, RECT& rect) override;

 private:
  struct Parts;
  explicit X11Desktop(std::unique_ptr<Parts> parts);
  // From the key watcher's look at the focus: a focus that moved since the focus hooks last
  // heard of it is told to them now (they cannot refuse it any more).
  static void AnnounceFocus(Parts& parts);
  // Gives the window the focus, the focus hooks told first; answers the previous focus,
  // nothing when a hook refused or the window is gone.
  std::optional<HWND> ChangeFocus(HWND window);
  // One injected event: the hooks see it first, as on Windows; unless one swallows it, the
  // key watcher plays it.
  void Inject(std::uint8_t vk, std::uint8_t scan, bool extended, bool down);
  void PlayJournalEvent(const EVENTMSG& event);

  std::unique_ptr<Parts> parts_;
};

}  // namespace platform::x11
