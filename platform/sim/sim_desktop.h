// The simulated desktop: deterministic and in the process. Its clipboard is in memory, its
// keyboard layout is US (tests may set another), its clock is virtual and only moves when a
// test moves it, and it records the beeps it was asked for.
//
// It has windows of other programs (handles without the own-window tag), focus and
// foreground, and a key pipeline: a key the user presses or the program injects runs through
// the keyboard hook chain (key data as the system builds it: repeat count, scan code, bit 29
// Alt held, bit 30 previous state, bit 31 release) and, unless a hook swallows it, reaches the
// focused window, which turns it into characters (SimTextInput). While a journal-playback hook
// is installed the desktop plays its events and holds the user's own keys back until the
// playback has ended, as the system does. Tests step it: RunUntilIdle, AdvanceTime.
//
// Not thread-safe, except that several threads may read it at once.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop.h"
#include "platform/sim/sim_journal.h"
#include "platform/sim/sim_key_state.h"
#include "platform/sim/sim_text_input.h"
#include "platform/sim/sim_window.h"

namespace platform::sim {

class SimClipboard : public Clipboard {
 public:
  void Empty() override;
  void SetData(UINT format, std::string block) override;
  std::optional<std::string> GetData(UINT format) override;
  bool HasFormat(UINT format) override { return blocks_.count(format) != 0; }
  UINT RegisterFormat(std::string_view name) override;
  std::unique_ptr<ClipboardContents> Keep() override;
  void GiveBackAfterPaste(std::unique_ptr<ClipboardContents> contents) override;
  void GiveBack(std::unique_ptr<ClipboardContents> contents) override;
  // The text another program pastes; kept contents waiting for it come back afterwards.
  std::optional<std::string> ReadForPaste();

 private:
  struct Blocks : ClipboardContents {
    std::map<UINT, std::string> blocks;
  };
  std::map<UINT, std::string> blocks_;
  std::map<std::string, UINT, std::less<>> registered_;
  std::unique_ptr<Blocks> give_back_;
};

// One key event as it entered the keyboard hook chain.
struct SimKeyEvent {
  std::uint8_t vk = 0;
  std::uint32_t key_data = 0;
  bool injected = false;     // by keybd_event or the journal, not by the user's hands
  bool swallowed = false;    // a hook answered non-zero
  HWND focus = kNoWindow;    // the window that had the focus
  UINT journal_message = 0;  // the message the journal supplied, for a journal event
};

class SimDesktop : public Desktop {
 public:
  // The thread of the program's own windows.
  static constexpr std::uint32_t kProgramThread = 1;
  // Handles of other programs' windows start high, so that a handle cut to 16 or 32 bits
  // never names the window.
  static constexpr HWND kFirstForeignWindow = HWND{0xA5} << 32;
  // The longest RunUntilIdle runs before it gives up on a desktop that never settles.
  static constexpr int kMaxIdleSteps = 1'000'000;

  SimDesktop();

  std::string_view BackendName() const override { return "sim"; }
  std::string DesktopName() override { return desktop_name_; }
  Clipboard& clipboard() override { return clipboard_; }
  const KeyboardLayout& keyboard_layout() override { return *layout_; }
  void MessageBeep(UINT type) override { beeps_.push_back(type); }
  ScreenSize Screen() override { return screen_; }
  TDateTime Now() override { return now_; }
  std::uint32_t GetTickCount() override { return ticks_; }

  std::int16_t GetKeyState(int vk) override { return keys_.Value(KeyView::kFocused, vk); }
  std::int16_t GetAsyncKeyState(int vk) override { return keys_.Value(KeyView::kPhysical, vk); }
  void KeyboardEvent(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags,
                     std::uintptr_t extra) override;
  void JournalPlaybackChanged(bool installed) override { journal_.SetInstalled(installed, ticks_); }
  HWND GetFocus() override { return focus_; }
  HWND SetFocus(HWND window) override;
  HWND GetForegroundWindow() override { return foreground_; }
  bool SetForegroundWindow(HWND window) override;
  HWND GetWindow(HWND window, UINT relation) override;
  std::uint32_t GetWindowThreadProcessId(HWND window) override;
  bool AttachThreadInput(std::uint32_t attach, std::uint32_t to, bool on) override;
  bool GetCaretPos(POINT& point) override;
  bool ClientToScreen(HWND window, POINT& point) override;
  bool KeyHeldElsewhere(std::uint8_t vk, KeyModifiers modifiers) override {
    return std::find(held_elsewhere_.begin(), held_elsewhere_.end(), std::pair{vk, modifiers}) !=
           held_elsewhere_.end();
  }

  // The desktop's settings.
  void SetNow(TDateTime now) { now_ = now; }
  void SetScreen(ScreenSize screen) { screen_ = screen; }
  void SetDesktopName(std::string name) { desktop_name_ = std::move(name); }
  // Another program holds the key with these modifiers (its grab, on a real desktop).
  void HoldKeyElsewhere(std::uint8_t vk, KeyModifiers modifiers) {
    held_elsewhere_.emplace_back(vk, modifiers);
  }
  // A layout that outlives the desktop; nullptr goes back to US.
  void SetKeyboardLayout(const KeyboardLayout* layout);
  const std::vector<UINT>& beeps() const { return beeps_; }
  void ClearBeeps() { beeps_.clear(); }

  // Windows. A window of another program gets a handle of its own; the program's own windows
  // (platform/messages.h) may be described too, to give them an owner, a caret or a place.
  HWND CreateWindow(const SimWindowOptions& options = {});
  void DescribeOwnWindow(HWND own_window, const SimWindowOptions& options);
  void DestroyWindow(HWND window);
  bool IsWindow(HWND window) const override;
  SimWindow& window(HWND window) { return windows_.at(window); }
  bool IsThreadAttached(std::uint32_t attach, std::uint32_t to) const;

  // The user's hands. A key pressed again while down is an auto-repeat.
  void UserKeyDown(std::uint8_t vk) { RunKey(vk, false, 0, false, false); }
  void UserKeyUp(std::uint8_t vk) { RunKey(vk, true, 0, false, false); }
  void UserPress(std::uint8_t vk) {
    UserKeyDown(vk);
    UserKeyUp(vk);
  }
  // A click into a window: it gets the focus, and its thread takes the button's down and up
  // messages from its queue (the get-message hooks see them).
  void Click(HWND window);
  // The window's thread takes a message from its queue.
  void TakeMessage(HWND window, UINT message);

  // Stepping. RunUntilIdle plays the journal to its end (moving the clock by the delays it
  // asks for), then the user's keys held back meanwhile, then the program's posted messages,
  // until nothing is left; false when that never happens. AdvanceTime moves the clock and
  // plays the journal events that fall due meanwhile.
  bool RunUntilIdle();
  void AdvanceTime(std::uint32_t milliseconds);
  bool IsJournalPlaying() const { return journal_.installed(); }
  std::size_t HeldUserKeys() const { return held_keys_.size(); }

  // Observation. The observer hears of every injected key event after it was delivered;
  // tests press the user's keys from it, in the middle of a typing run.
  void SetInjectionObserver(std::function<void(const SimKeyEvent&)> observer) {
    injection_observer_ = std::move(observer);
  }
  const std::vector<SimKeyEvent>& key_log() const { return key_log_; }
  void ClearKeyLog() { key_log_.clear(); }
  std::vector<int> KeysDown(KeyView view) const { return keys_.KeysDown(view); }

 private:
  struct HeldKey {
    std::uint8_t vk;
    bool up;
  };

  // One key event through the pipeline: the hook chain, then the focused window.
  void RunKey(std::uint8_t vk, bool up, std::uint8_t scan, bool extended, bool injected,
              UINT journal_message = 0);
  void Deliver(std::uint8_t vk, bool up, std::uint32_t key_data);
  void PlayJournalEvent(const EVENTMSG& event);
  void StepJournal();
  SimWindow* Find(HWND window);
  const SimWindow* Find(HWND window) const;

  SimClipboard clipboard_;
  std::vector<UINT> beeps_;
  ScreenSize screen_{1024, 768};
  TDateTime now_ = 36526.5;  // 1 January 2000, noon
  std::uint32_t ticks_ = 1000;
  std::string desktop_name_;
  std::vector<std::pair<std::uint8_t, KeyModifiers>> held_elsewhere_;
  const KeyboardLayout* layout_;

  std::map<HWND, SimWindow> windows_;
  HWND last_window_ = kFirstForeignWindow;
  std::uint32_t last_thread_ = 100;
  HWND focus_ = kNoWindow;
  HWND foreground_ = kNoWindow;
  std::set<std::pair<std::uint32_t, std::uint32_t>> attached_threads_;

  SimKeyState keys_;
  SimTextInput text_input_;
  SimJournalDriver journal_;
  std::deque<HeldKey> held_keys_;
  std::vector<SimKeyEvent> key_log_;
  std::function<void(const SimKeyEvent&)> injection_observer_;
};

// Installs a fresh simulated desktop and answers it (for tests).
SimDesktop& InstallSimDesktop();

}  // namespace platform::sim
