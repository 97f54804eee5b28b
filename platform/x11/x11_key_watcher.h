// The key watcher: a thread with its own X connection that brings every key press through
// the passive grab to the keyboard hooks (swallowed or replayed at once), tells them of
// every release (XInput2), follows the keymap and the lock keys, and plays the program's
// injected keys in bursts, with the grab lifted meanwhile and the user's keys held for the
// burst's end. It never waits long for the program: the hooks send to the main window with a
// time limit, after which the key goes through.
#pragma once

#include <atomic>
#include <bitset>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/desktop.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_held_keyboards.h"
#include "platform/x11/x11_injection_burst.h"
#include "platform/x11/x11_injection_queue.h"
#include "platform/x11/x11_journal_player.h"
#include "platform/x11/x11_key_grab.h"
#include "platform/x11/x11_key_state.h"
#include "platform/x11/x11_keyboard_layout.h"
#include "platform/x11/x11_keymap_rows.h"
#include "platform/x11/x11_raw_keys.h"
#include "platform/x11/x11_spare_keycodes.h"
#include "platform/x11/x11_user_keys.h"

namespace platform::x11 {

class KeyWatcher {
 public:
  using Clock = std::chrono::steady_clock;
  // A burst pauses when nothing more has been queued for this long.
  static constexpr std::chrono::milliseconds kBurstSettleTime{30};
  // A key the program still holds at a pause is let go when it has not come back this long.
  static constexpr std::chrono::milliseconds kHeldKeyTime{1000};
  // Spare keycodes stay bound this long after a burst, so that the target reads every key
  // that used them first (and the next text may use them again).
  static constexpr std::chrono::milliseconds kSpareHoldTime{2000};
  // Keys held this long with no key pressed or let go meanwhile, while nothing is typed, are
  // stuck (a client that pressed them with XTest lost its releases, or went): the watcher
  // lets go of whatever of the keyboard it holds, and of the keys XTest holds.
  static constexpr std::chrono::milliseconds kStuckKeyTime{1000};
  // A window manager grabs its keys again after every keymap change; the keys the change
  // gave a new meaning stay out of our grab this long, so that it never takes a key the
  // manager wants. Every other key stays grabbed: the hot key is swallowed meanwhile too.
  static constexpr std::chrono::milliseconds kRegrabDelay{500};

  // How often the focus is looked at while a focus (CBT) hook is installed, and how long the
  // watcher sleeps at most meanwhile to find out that one is.
  static constexpr std::chrono::milliseconds kFocusWatchInterval{50};
  static constexpr std::chrono::milliseconds kLongestSleep{250};
  // The keys after a paste keystroke wait at most this long for the target to read the
  // selection (a program that does not paste at that key never does).
  static constexpr std::chrono::milliseconds kPasteReadTime{500};

  // Looks at the focus and tells the focus hooks when it has changed; before_key when a key
  // press is about to go to the keyboard hooks.
  using FocusWatch = std::function<void(bool before_key)>;

  // Starts the thread; answers once it watches the keyboard. Nothing when no connection
  // opens. The keys are grabbed only while some keyboard hook wants them (WatchKeys).
  static std::unique_ptr<KeyWatcher> Start(const char* display_name, KeyState& keys,
                                           X11KeyboardLayout& layout, InjectionQueue& queue,
                                           int signal_fd, FocusWatch focus_watch);
  ~KeyWatcher();
  KeyWatcher(const KeyWatcher&) = delete;
  // From any thread: whether key presses go to the keyboard hooks (grabbed) or pass
  // untouched. Answers once the watcher has done what it can of it (a grab waits while the
  // program types or a window manager takes its keys again).
  void WatchKeys(bool watch);
  KeyWatcher& operator=(const KeyWatcher&) = delete;
  // From any thread: whether another client holds the key with these modifiers, as the
  // last grab found.
  bool KeyHeldElsewhere(std::uint8_t vk, KeyModifiers modifiers) const;

  // While the journal plays, a burst stays open between its events. A journal that plays
  // flat out is played as keybd_event's bursts are, the server ours meanwhile; a paced one
  // (and one whose program stops feeding it for a moment) passes the grab one key at a time.
  void SetJournalPace(JournalPace pace);
  // From any thread: a client has read the text on the selection (the keys after a paste
  // keystroke may go on).
  void PasteRead();
  // While a journal-playback hook is installed the program types (the 32-bit library with
  // keybd_event meanwhile): the user's keys wait behind its keys.
  void SetJournalInstalled(bool installed);
  int connection_fd() const { return connection_->fd(); }

 private:
  KeyWatcher(std::unique_ptr<Connection> connection, KeyState& keys, X11KeyboardLayout& layout,
             InjectionQueue& queue, int signal_fd, FocusWatch focus_watch);

  void Run();
  void SetUp();
  void ProcessEvents();
  void Dispatch(XEvent& event);
  void OnGrabbedPress(const XKeyEvent& event);
  void OnGrabbedRelease(const XKeyEvent& event);
  void OnRawKey(const RawKey& key);
  // A key of the user's (or of another client's), past the checks for our own.
  void OnUserRawKey(const RawKey& key);
  void OnKeyboardEvent(const XEvent& event);
  // Takes the modifiers, the lock keys and the user's group as the server has them now.
  void ReadKeyboardState();
  void RefreshKeymap();
  // A window manager grabs its keys again after every keymap change: the keys it may want
  // anew (those the change gave another meaning) are kept out of our grab for a while.
  void LiftGrabForKeymapChange(const std::bitset<256>& keycodes);
  // ... those the server's keymap has changed since the last look.
  void LiftChangedKeys();
  // Waits a moment for the server's notice of our own keymap change, which it sends every
  // client at once: then the target has it before the keys that use it.
  void AwaitKeymapNotice();
  // Grabs again unless a burst, a stop or a recent keymap change stands in the way.
  void GrabWhenSettled();
  void PlayQueued();
  // After the paste keystroke: the server is free for the target to fetch the selection,
  // the user's keyboards stay held, and the burst's next keys wait for the read.
  void AwaitPasteRead();
  // A text's end played: the burst ends now unless a journal plays or more keys are queued.
  void PauseBurstAtTextEnd();
  // Whether the keys after a paste still wait; once the wait is over, the burst goes on.
  bool WaitingForPasteRead();
  void LetGoOfXTestKeyboards();
  // A burst of keybd_event's keys is one piece: the server is ours, and the user's keyboards
  // are held, until the burst pauses.
  void TakeServer();
  void ReleaseServer();
  // The burst's server is free for a moment: a target that waits for a reply (the keymap it
  // reads at its first key) would otherwise read none of the burst's keys until its end.
  // Other clients' XTest keys come here meanwhile, to follow the text.
  void LendServer();
  // Other clients' XTest keys come here from now on, to follow what the program types; not
  // while a key is down: its release would come here too, and the server keep it down.
  bool HoldXTestKeyboards();
  // After the keys they gave have been sent.
  void LetGoOfKeyboards();
  // While a journal plays the grab stays: our keys pass it one by one, and the user's keys
  // are held back until the playback has ended, as the system does.
  void AwaitOwnKey(std::uint8_t keycode, bool press);
  // A journal's burst gives the server back, and the rest of the journal passes the grab one
  // key at a time: it has slowed to a pace, or its program waits for the server.
  void PlayJournalOneByOne();
  bool IsOwnKey(std::uint8_t keycode, bool press) const;
  // Whether the program types or has typed keys not yet played (those behind a paste wait
  // for its read too): a user's key decided now would overtake them.
  bool TypingUnderWay() const {
    return journal_installed_ || !queue_.empty() || paste_read_due_ || !after_paste_.empty();
  }
  void HoldBack(std::uint8_t keycode, bool press);
  // The hooks decide on the held-back keys, in order; what they let through is added to send.
  void DecideHeldBackKeys(std::vector<std::pair<std::uint8_t, bool>>& send);
  // Whether a press of the key waits among the held-back keys.
  bool PressHeldBack(std::uint8_t keycode) const;
  void SendHeldBackKeys();
  // The end of a burst's keys for now: the grabs as they were, keys held by the program
  // still held.
  void PauseBurst();
  // Every key the program pressed let go: the burst is over.
  void FinishBurst();
  // A key XTest pressed again for the user's hand stays XTest's until the hand lets go; then
  // XTest lets go too (the server has the key up already), or the server would drop XTest's
  // next press of it, as the press of a modifier that is down.
  void LetGoOfKeysGivenBack();
  void OnSignal();
  void Suspend();
  void CheckTimers();
  // The keyboard's watchdog of last resort: no key is left held, and no keyboard grabbed or
  // frozen, for longer than kStuckKeyTime while the program types nothing.
  void CheckStuckKeys(Clock::time_point now);
  void LetGoOfStuckKeys();
  // Grabs or lets go of the keys as WatchKeys asked, and says so.
  void SettleKeysWanted();
  void WatchFocus(Clock::time_point now);
  int PollTimeout() const;
  void Wait();
  void Wake();
  bool NumLockIn(unsigned state) const { return (state & num_lock_mask_) != 0; }

  std::unique_ptr<Connection> connection_;
  Display* display_;
  KeyState& keys_;
  X11KeyboardLayout& layout_;
  InjectionQueue& queue_;
  int signal_fd_;
  int wake_fd_;
  KeyGrab grab_;
  KeymapRows keymap_rows_;
  RawKeys raw_keys_;
  HeldKeyboards keyboards_;
  // While the keys after a paste wait: other clients' XTest keys come here too, to follow
  // the text.
  HeldKeyboards xtest_keyboards_;
  UserKeys user_keys_;
  SpareKeycodes spares_;
  InjectionBurst burst_;
  int xkb_event_base_ = 0;
  unsigned num_lock_mask_ = 0;
  unsigned grab_modifiers_ = 0;  // the modifiers a passive grab matches now
  bool num_lock_on_ = false;
  int user_group_ = 0;  // the group the user types in; a burst switches groups for a moment
  bool keymap_stale_ = false;
  bool keymap_notice_ = false;  // the server told of a keymap change (AwaitKeymapNotice)
  bool map_notice_ = false;     // ... of a new mapping, not of a switch of groups
  bool suspended_ = false;
  // WatchKeys: what was asked for, each request counted, and the last request settled.
  std::atomic<bool> keys_wanted_{false};
  std::atomic<unsigned> keys_asked_{0};
  unsigned keys_settled_ = 0;
  std::mutex settled_mutex_;
  std::condition_variable settled_changed_;
  bool server_grabbed_ = false;  // for the burst
  // The user's keys that came while the server was ours, in order.
  std::vector<RawKey> deferred_user_keys_;
  bool holding_ = false;  // the burst plays a journal: the user's keys wait
  std::optional<std::pair<std::uint8_t, bool>> own_key_;  // sent, not yet let through
  // The user's keys that wait for the end of the burst (a journal's, or one of keybd_event's
  // from a held keyboard), in order.
  std::vector<std::pair<std::uint8_t, bool>> held_back_;
  // Held-back presses the hooks have decided on already (they let them through).
  std::bitset<256> passed_held_back_;
  std::uint8_t active_grab_key_ = 0;  // the swallowed key that holds the grab active
  std::bitset<256> given_back_;       // LetGoOfKeysGivenBack
  bool playing_ = false;              // a burst is being played: our grab is lifted
  std::optional<Clock::time_point> burst_end_;
  // While the keys after a paste keystroke wait: until when at most, the reads counted when
  // the wait began, and the keys taken from the queue behind the paste.
  std::optional<Clock::time_point> paste_read_due_;
  std::atomic<std::uint64_t> pastes_read_{0};
  std::uint64_t pastes_read_before_ = 0;
  // Whether the burst held the server when it stopped for a paste's read: it takes it again.
  bool server_held_before_paste_ = false;
  std::vector<InjectedKey> after_paste_;
  std::optional<Clock::time_point> release_due_;
  std::optional<Clock::time_point> spare_restore_;
  std::optional<Clock::time_point> regrab_at_;
  // The last key pressed or let go, by anyone (repeats do not count); whether the watchdog
  // has looked at the keys since.
  Clock::time_point last_key_change_ = Clock::now();
  bool stuck_keys_checked_ = false;
  FocusWatch focus_watch_;
  std::optional<Clock::time_point> focus_due_;
  std::atomic<bool> journal_playing_{false};
  std::atomic<bool> journal_paced_{false};
  std::atomic<bool> journal_installed_{false};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace platform::x11
