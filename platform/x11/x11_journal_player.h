// Plays the journal while a journal-playback hook is installed. Windows calls a journal
// hook in the thread that installed it, when that thread takes its messages; so does this
// player: a posted message to a window of its own asks for the next events, on the thread
// that made the desktop, and a wait the hook asks for posts the message again later. A
// hook installed and removed while its thread is busy (the 32-bit library types with
// keybd_event meanwhile) is never asked. Windows asks a journal for its next event once the
// one before has been taken from the input; the player keeps as close: while the keys it has
// played are still on their way to the X keyboard, it asks for no more, and goes on when the
// keyboard has caught up. So the journal never runs far ahead of what is typed, and ends
// when its text has been typed, not when it has been queued.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/hooks.h"
#include "platform/messages.h"

namespace platform::x11 {

// Posts one message to a window after a delay; a new request replaces the one waiting.
class DelayedPost {
 public:
  DelayedPost();
  ~DelayedPost();
  DelayedPost(const DelayedPost&) = delete;
  DelayedPost& operator=(const DelayedPost&) = delete;

  void Post(std::chrono::milliseconds delay, HWND window, UINT message, WPARAM wparam);
  void Cancel();

 private:
  struct Request {
    std::chrono::steady_clock::time_point due;
    HWND window;
    UINT message;
    WPARAM wparam;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Request> request_;
  bool stopping_ = false;
  std::thread thread_;
};

// How a journal plays: its events one after the other as fast as they are asked for, or
// paced by the waits it answers between them.
enum class JournalPace { kStopped, kFlatOut, kPaced };

class JournalPlayer : public WindowProcedure {
 public:
  // Events asked for in one turn of the message loop, before it may do anything else.
  static constexpr int kEventsPerTurn = 64;

  // play plays one event; pace hears when the journal starts to play events (the first one
  // of an installation, flat out), when it first answers a wait (paced from then on) and when
  // it ends; behind says whether the keyboard is so far behind the events played that the
  // player waits for it.
  JournalPlayer(std::function<void(const EVENTMSG&)> play, std::function<void(JournalPace)> pace,
                std::function<bool()> behind);

  // From SetWindowsHookEx and its removal, on any thread.
  void SetInstalled(bool installed);
  bool installed() const { return installed_; }
  // From any thread: the keyboard has played some of the events.
  void KeyboardCaughtUp();
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  static constexpr UINT kPlayMessage = WM_USER + 1;
  void Play(WPARAM generation);
  // Tells the pace once per installation and change; paced stays paced.
  void Tell(WPARAM generation, JournalPace pace);
  // True when the player must wait for the keyboard; it is woken by KeyboardCaughtUp then.
  bool WaitForKeyboard(WPARAM generation);

  std::function<void(const EVENTMSG&)> play_;
  std::function<void(JournalPace)> pace_;
  std::function<bool()> behind_;
  // The generation that waits for the keyboard, 0 for none.
  std::atomic<WPARAM> waiting_generation_{0};
  std::atomic<bool> installed_{false};
  // On the desktop's thread: the pace last told, and for which installation.
  JournalPace told_ = JournalPace::kStopped;
  WPARAM told_generation_ = 0;
  // Each installation starts its own playback; messages of an earlier one are ignored.
  std::atomic<WPARAM> generation_{0};
  DelayedPost later_;
  OwnWindow window_;
};

}  // namespace platform::x11
