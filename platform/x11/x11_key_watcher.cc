#include "platform/x11/x11_key_watcher.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <future>

#include "platform/hooks.h"
#include "platform/trace_steps.h"
#include "platform/x11/x11_keymap_reader.h"
#include "platform/x11/x11_keys_down.h"
#include "platform/x11/x11_signals.h"

namespace platform::x11 {
namespace {

bool IsModifierKey(std::uint8_t vk) { return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU; }

}  // namespace

std::unique_ptr<KeyWatcher> KeyWatcher::Start(const char* display_name, KeyState& keys,
                                              X11KeyboardLayout& layout, InjectionQueue& queue,
                                              int signal_fd, FocusWatch focus_watch) {
  std::unique_ptr<Connection> connection = Connection::Open(display_name);
  if (!connection) return nullptr;
  std::unique_ptr<KeyWatcher> watcher(new KeyWatcher(std::move(connection), keys, layout, queue,
                                                     signal_fd, std::move(focus_watch)));
  std::promise<void> ready;
  std::future<void> grabbed = ready.get_future();
  watcher->thread_ = std::thread([self = watcher.get(), &ready] {
    self->SetUp();
    ready.set_value();
    self->Run();
  });
  grabbed.wait();
  return watcher;
}

KeyWatcher::KeyWatcher(std::unique_ptr<Connection> connection, KeyState& keys,
                       X11KeyboardLayout& layout, InjectionQueue& queue, int signal_fd,
                       FocusWatch focus_watch)
    : connection_(std::move(connection)),
      display_(connection_->display()),
      keys_(keys),
      layout_(layout),
      queue_(queue),
      signal_fd_(signal_fd),
      wake_fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      grab_(display_, connection_->root()),
      keymap_rows_(display_),
      raw_keys_(display_, connection_->root()),
      keyboards_(display_),
      xtest_keyboards_(display_, IsXTestKeyboard),
      user_keys_(keys, layout),
      spares_(display_),
      burst_(display_, spares_, [this] { AwaitKeymapNotice(); }),
      focus_watch_(std::move(focus_watch)) {}

KeyWatcher::~KeyWatcher() {
  stopping_ = true;
  Wake();
  if (thread_.joinable()) thread_.join();
  settled_changed_.notify_all();
  if (wake_fd_ >= 0) close(wake_fd_);
}

void KeyWatcher::SetJournalPace(JournalPace pace) {
  const bool playing = pace != JournalPace::kStopped;
  const bool paced = pace == JournalPace::kPaced;
  const bool paced_changed = journal_paced_.exchange(paced) != paced;
  if (journal_playing_.exchange(playing) != playing || paced_changed) Wake();
}

void KeyWatcher::PasteRead() {
  ++pastes_read_;
  Wake();
}

void KeyWatcher::SetJournalInstalled(bool installed) {
  if (journal_installed_.exchange(installed) != installed) Wake();
}

void KeyWatcher::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
}

void KeyWatcher::SetUp() {
  if (!raw_keys_.available()) {
    std::fprintf(stderr, "The X server lacks XInput 2: key releases cannot be watched\n");
  }
  // Held keys repeat as presses alone, without a release before each.
  XkbSetDetectableAutoRepeat(display_, True, nullptr);
  int opcode = 0;
  int error = 0;
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  XkbQueryExtension(display_, &opcode, &xkb_event_base_, &error, &major, &minor);
  constexpr unsigned kEvents = XkbStateNotifyMask | XkbMapNotifyMask | XkbNewKeyboardNotifyMask;
  XkbSelectEvents(display_, XkbUseCoreKbd, kEvents, kEvents);
  num_lock_mask_ = XkbKeysymToModifiers(display_, XK_Num_Lock);
  ReadKeyboardState();
  XSync(display_, False);
}

void KeyWatcher::ReadKeyboardState() {
  XkbStateRec state{};
  XkbGetState(display_, XkbUseCoreKbd, &state);
  grab_modifiers_ = state.compat_grab_mods;
  num_lock_on_ = (state.locked_mods & num_lock_mask_) != 0;
  keys_.SetLocks((state.locked_mods & LockMask) != 0, num_lock_on_, false);
  if (state.group != user_group_) {
    user_group_ = state.group;
    keymap_stale_ = true;
  }
}

void KeyWatcher::WatchKeys(bool watch) {
  constexpr std::chrono::seconds kLongest{5};
  keys_wanted_ = watch;
  const unsigned asked = ++keys_asked_;
  Wake();
  if (std::this_thread::get_id() == thread_.get_id()) return;  // done on the way back
  std::unique_lock lock(settled_mutex_);
  settled_changed_.wait_for(
      lock, kLongest, [&] { return static_cast<int>(keys_settled_ - asked) >= 0 || stopping_; });
}

bool KeyWatcher::KeyHeldElsewhere(std::uint8_t vk, KeyModifiers modifiers) const {
  const std::uint8_t keycode = layout_.snapshot()->KeycodeOf(vk);
  if (keycode == 0) return false;
  const unsigned mask = (modifiers.shift ? ShiftMask : 0u) | (modifiers.ctrl ? ControlMask : 0u) |
                        (modifiers.alt ? Mod1Mask : 0u);
  return grab_.HeldElsewhere(keycode, mask);
}

void KeyWatcher::SettleKeysWanted() {
  const unsigned asked = keys_asked_;
  if (!keys_wanted_ && grab_.grabbed()) grab_.Ungrab();
  GrabWhenSettled();
  if (keys_settled_ == asked) return;
  XSync(display_, False);
  {
    std::lock_guard lock(settled_mutex_);
    keys_settled_ = asked;
  }
  settled_changed_.notify_all();
}

void KeyWatcher::Run() {
  while (!stopping_) {
    ProcessEvents();
    LetGoOfKeysGivenBack();
    PlayQueued();
    CheckTimers();
    SettleKeysWanted();
    XFlush(display_);
    Wait();
  }
  suspended_ = true;  // no grab again
  if (playing_) PauseBurst();
  if (burst_.active()) FinishBurst();
  grab_.Ungrab();
  spares_.Restore();
  XSync(display_, False);
}

void KeyWatcher::ProcessEvents() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    Dispatch(event);
  }
  if (keymap_stale_) RefreshKeymap();
}

void KeyWatcher::RefreshKeymap() {
  keymap_stale_ = false;
  num_lock_mask_ = XkbKeysymToModifiers(display_, XK_Num_Lock);
  std::shared_ptr<const Keymap> keymap =
      ReadKeymap(display_, user_group_, spares_.slots().bound_keycodes());
  // The server tells of a new keyboard also when keys come from another device (the user's
  // keyboard after XTest's) with the same keymap: that is no change.
  const bool mapping_changed = map_notice_;
  map_notice_ = false;
  if (keymap->SameKeysAs(*layout_.snapshot())) return;
  layout_.Set(std::move(keymap));
  // A switch of the user's layout (group) changes no key: only a new mapping does.
  if (mapping_changed) LiftChangedKeys();
}

void KeyWatcher::Dispatch(XEvent& event) {
  switch (event.type) {
    case KeyPress:
      OnGrabbedPress(event.xkey);
      return;
    case KeyRelease:
      OnGrabbedRelease(event.xkey);
      return;
    case MappingNotify:
      // Other clients grab their keys again now: our grab makes way at once.
      XRefreshKeyboardMapping(&event.xmapping);
      if (event.xmapping.request == MappingKeyboard) {
        keymap_notice_ = true;
        keymap_stale_ = true;
        LiftChangedKeys();
      }
      return;
    case GenericEvent:
      if (const std::optional<RawKey> key = keyboards_.Read(event)) {
        held_back_.emplace_back(key->keycode, key->press);
      } else if (const std::optional<RawKey> raw = raw_keys_.Read(event)) {
        OnRawKey(*raw);
      }
      return;
    default:
      if (event.type == xkb_event_base_) OnKeyboardEvent(event);
      return;
  }
}

void KeyWatcher::OnGrabbedPress(const XKeyEvent& event) {
  const auto keycode = static_cast<std::uint8_t>(event.keycode);
  if (IsOwnKey(keycode, true)) {
    own_key_.reset();
    active_grab_key_ = 0;
    XAllowEvents(display_, ReplayKeyboard, CurrentTime);
    XFlush(display_);
    return;
  }
  // A key the program holds across a pause repeats on the server as if held by a hand: no
  // injected key repeats on Windows, so the repeats go nowhere.
  if (burst_.HeldKeycodes()[keycode]) {
    if (active_grab_key_ == 0) active_grab_key_ = keycode;
    XAllowEvents(display_, SyncKeyboard, CurrentTime);
    XFlush(display_);
    return;
  }
  // While a journal plays, or a burst has the server (the hooks could not ask it for
  // anything on another connection), the user's key waits for the end. So it does while
  // keys the program typed wait to be played: the hooks saw them first, and the key comes
  // after them, as it would in the system's one input queue.
  if (holding_ || server_grabbed_ || TypingUnderWay()) {
    HoldBack(keycode, true);
    return;
  }
  // A change of focus the watch has not seen yet is told before the key (as a desktop tells
  // the activation of another program before its first key).
  if (focus_watch_) focus_watch_(true);
  if (user_keys_.Press(keycode, NumLockIn(event.state))) {
    // Swallowed: the keyboard stays ours, and the next event is decided like this one.
    if (active_grab_key_ == 0) active_grab_key_ = keycode;
    XAllowEvents(display_, SyncKeyboard, CurrentTime);
  } else if (TypingUnderWay()) {
    // The program began to type while the hooks let this key through: it follows the text.
    HoldBack(keycode, true);
    passed_held_back_[keycode] = true;
    return;
  } else {
    active_grab_key_ = 0;
    XAllowEvents(display_, ReplayKeyboard, CurrentTime);
  }
  XFlush(display_);
}

bool KeyWatcher::PressHeldBack(std::uint8_t keycode) const {
  return std::any_of(held_back_.begin(), held_back_.end(),
                     [keycode](const auto& key) { return key.first == keycode && key.second; });
}

void KeyWatcher::OnGrabbedRelease(const XKeyEvent& event) {
  // While our grab is active the server brings releases this way only (their raw events go
  // to the grabbing client, which is us, through the grab): the hooks hear of them here,
  // unless it is the program's own key let go.
  const auto keycode = static_cast<std::uint8_t>(event.keycode);
  bool ours = IsOwnKey(keycode, false);
  if (ours) own_key_.reset();
  ours = ours || (burst_.active() && burst_.TakeEcho({keycode, false, true}));
  if (!ours && (holding_ || server_grabbed_ || PressHeldBack(keycode))) {
    HoldBack(keycode, false);
    return;
  }
  if (!ours) user_keys_.Release(keycode);
  const bool swallowed = user_keys_.TakeSwallowedRelease(keycode);
  if (keycode == active_grab_key_) active_grab_key_ = 0;
  if (swallowed) {
    XAllowEvents(display_, SyncKeyboard, CurrentTime);
  } else {
    active_grab_key_ = 0;
    XAllowEvents(display_, ReplayKeyboard, CurrentTime);
  }
  XFlush(display_);
}

void KeyWatcher::OnRawKey(const RawKey& key) {
  if (!key.repeat) {
    last_key_change_ = Clock::now();
    stuck_keys_checked_ = false;
  }
  if (IsOwnKey(key.keycode, key.press)) {
    // A press the grab brings comes once more that way, and is let through there.
    const bool through_grab = key.press && grab_.Covers(key.keycode, grab_modifiers_, key.serial);
    if (!through_grab) own_key_.reset();
    return;
  }
  if (burst_.active() && burst_.TakeEcho(key)) return;
  if (server_grabbed_) {
    // The hooks it goes to may ask the server for something on another connection, which
    // would wait for the burst's end: the key waits for it instead.
    deferred_user_keys_.push_back(key);
    return;
  }
  OnUserRawKey(key);
}

void KeyWatcher::OnUserRawKey(const RawKey& key) {
  // The release of a key whose press waits follows it.
  if (!key.press && (holding_ || PressHeldBack(key.keycode))) {
    held_back_.emplace_back(key.keycode, false);
    return;
  }
  if (!key.press) {
    if (key.keycode == active_grab_key_) active_grab_key_ = 0;
    user_keys_.Release(key.keycode);
    return;
  }
  const bool through_grab =
      active_grab_key_ != 0 || grab_.Covers(key.keycode, grab_modifiers_, key.serial);
  if (through_grab) return;
  const bool wanted = user_keys_.Observe(key.keycode, num_lock_on_);
  if (wanted && grab_.Refused(key.keycode, grab_modifiers_)) {
    grab_.SayRefusedKeyWanted(key.keycode, grab_modifiers_);
  }
}

void KeyWatcher::OnKeyboardEvent(const XEvent& event) {
  const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
  switch (xkb.any.xkb_type) {
    case XkbStateNotify: {
      const XkbStateNotifyEvent& state = xkb.state;
      grab_modifiers_ = state.compat_grab_mods;
      num_lock_on_ = (state.locked_mods & num_lock_mask_) != 0;
      keys_.SetLocks((state.locked_mods & LockMask) != 0, num_lock_on_, false);
      // The user switched layouts (a burst's own switches are not the user's).
      if (!playing_ && state.group != user_group_) {
        user_group_ = state.group;
        keymap_stale_ = true;
      }
      return;
    }
    case XkbMapNotify:
    case XkbNewKeyboardNotify:
      keymap_notice_ = true;
      map_notice_ = true;
      keymap_stale_ = true;
      return;
    default:
      return;
  }
}

void KeyWatcher::LiftGrabForKeymapChange(const std::bitset<256>& keycodes) {
  if (keycodes.none()) return;
  grab_.Lift(keycodes);
  regrab_at_ = Clock::now() + kRegrabDelay;
}

void KeyWatcher::LiftChangedKeys() { LiftGrabForKeymapChange(keymap_rows_.TakeChanges()); }

void KeyWatcher::AwaitKeymapNotice() {
  constexpr std::chrono::milliseconds kLongest{50};
  const Clock::time_point end = Clock::now() + kLongest;
  keymap_notice_ = false;
  XSync(display_, False);
  for (;;) {
    ProcessEvents();
    if (keymap_notice_ || Clock::now() >= end) return;
    pollfd input{connection_->fd(), POLLIN, 0};
    poll(&input, 1, 1);
  }
}

bool KeyWatcher::IsOwnKey(std::uint8_t keycode, bool press) const {
  return own_key_ && own_key_->first == keycode && own_key_->second == press;
}

void KeyWatcher::AwaitOwnKey(std::uint8_t keycode, bool press) {
  constexpr std::chrono::milliseconds kLongest{100};
  // A key that has not come through by then may have gone nowhere.
  constexpr std::chrono::milliseconds kFocusLook{2};
  own_key_ = std::pair{keycode, press};
  const Clock::time_point start = Clock::now();
  bool focus_looked_at = false;
  while (own_key_ && Clock::now() < start + kLongest) {
    ProcessEvents();
    if (!own_key_) break;
    if (!focus_looked_at && Clock::now() >= start + kFocusLook) {
      // Without a focus (its window has just gone) the server drops key events, and no
      // grab brings them to us: nothing more will come.
      focus_looked_at = true;
      Window focus = None;
      int revert_to = 0;
      XGetInputFocus(display_, &focus, &revert_to);
      if (focus == None) break;
    }
    pollfd input{connection_->fd(), POLLIN, 0};
    poll(&input, 1, 1);
  }
  own_key_.reset();
}

void KeyWatcher::HoldBack(std::uint8_t keycode, bool press) {
  held_back_.emplace_back(keycode, press);
  // The event goes nowhere, and the grab it brought ends at once: our own keys that follow
  // pass the grab afresh, each replayed on its own. (Kept active, the grab would bring them
  // in a state that cannot always be replayed.) The grab ends while the keyboard is still
  // frozen: thawed first, the events queued behind this one would go to the grab, not to
  // the focus, and be lost.
  XUngrabKeyboard(display_, CurrentTime);
  active_grab_key_ = 0;
  XFlush(display_);
}

void KeyWatcher::DecideHeldBackKeys(std::vector<std::pair<std::uint8_t, bool>>& send) {
  // The user's keys, in order, as if typed now: the hooks hear of each, and a press they
  // swallow goes nowhere (nor does its release).
  std::bitset<256> swallowed;
  std::vector<std::pair<std::uint8_t, bool>> held = std::move(held_back_);
  held_back_.clear();
  // A key still held is sent as a tap: an injected key must not stay down after the hand
  // lets go of the real one.
  std::bitset<256> down;
  for (const auto& [keycode, press] : held) down[keycode] = press;
  for (int keycode = 0; keycode < 256; ++keycode) {
    if (down[static_cast<std::size_t>(keycode)]) {
      held.emplace_back(static_cast<std::uint8_t>(keycode), false);
    }
  }
  for (const auto& [keycode, press] : held) {
    if (press && passed_held_back_[keycode]) {
      // The hooks have let this press through already.
      passed_held_back_[keycode] = false;
    } else if (press) {
      swallowed[keycode] = user_keys_.Press(keycode, num_lock_on_);
      if (swallowed[keycode]) continue;
    } else {
      user_keys_.Release(keycode);
      user_keys_.TakeSwallowedRelease(keycode);
      if (swallowed[keycode]) continue;
    }
    send.emplace_back(keycode, press);
  }
}

void KeyWatcher::SendHeldBackKeys() {
  holding_ = false;
  std::vector<std::pair<std::uint8_t, bool>> send;
  bool server_taken = false;
  for (;;) {
    // The hooks may ask the server for something on another connection: it is free now.
    DecideHeldBackKeys(send);
    if (xtest_keyboards_.devices().empty()) break;
    // Other clients' XTest keys come here while their keyboards are held, behind the keys
    // decided: those go out before any of them, the server ours while the keyboards are let
    // go and the keys sent. Keys that came before the server was taken are decided first.
    XGrabServer(display_);
    server_grabbed_ = true;  // the user's keys seen meanwhile wait for it
    XSync(display_, False);
    ProcessEvents();
    if (held_back_.empty()) {
      LetGoOfXTestKeyboards();
      server_taken = true;
      break;
    }
    ReleaseServer();
  }
  for (const auto& [keycode, press] : send) burst_.SendUserKey(keycode, press);
  burst_.SendOneByOne(nullptr);
  if (server_taken) ReleaseServer();
  // Their echoes are here when the burst's are told apart for the last time.
  XSync(display_, False);
}

void KeyWatcher::GrabWhenSettled() {
  if (regrab_at_ && Clock::now() >= *regrab_at_) {
    regrab_at_.reset();
    grab_.Unlift();
  }
  if (!keys_wanted_ || suspended_ || playing_ || grab_.grabbed()) return;
  grab_.Grab();
}

void KeyWatcher::PlayQueued() {
  if (WaitingForPasteRead()) return;
  std::vector<InjectedKey> keys = std::move(after_paste_);
  after_paste_.clear();
  for (const InjectedKey& key : queue_.TakeAll()) keys.push_back(key);
  const std::size_t taken = keys.size();
  // The keys after a paste keystroke are played once the target has the pasted text.
  auto paste_end =
      std::find_if(keys.begin(), keys.end(), [](const InjectedKey& key) { return key.ends_paste; });
  const bool ends_paste = paste_end != keys.end();
  // The paste keystroke's modifiers are let go before the wait: no key of ours stays down
  // while the target reads.
  while (ends_paste && paste_end + 1 != keys.end() && !paste_end[1].down &&
         IsModifierKey(paste_end[1].vk)) {
    ++paste_end;
  }
  if (ends_paste) {
    after_paste_.assign(paste_end + 1, keys.end());
    keys.erase(paste_end + 1, keys.end());
  }
  const std::size_t consumed = taken - after_paste_.size();
  // The end of the text ends the burst, unless more keys came behind it. The user's keys
  // held back meanwhile wait the settle time still: the hooks see them once the typing has
  // drained, not while it ends.
  const bool text_ended =
      !ends_paste && !keys.empty() && keys.back().ends_text && held_back_.empty();
  std::erase_if(keys, [](const InjectedKey& key) { return key.ends_text; });
  // The user's keys held back for a text that typed nothing after all go out in a burst of
  // their own.
  const bool held_for_nothing =
      keys.empty() && !playing_ && !held_back_.empty() && !TypingUnderWay();
  if (keys.empty() && !held_for_nothing) {
    if (consumed > 0) queue_.Played(consumed);
    if (text_ended) PauseBurstAtTextEnd();
    return;
  }
  if (!playing_) {
    // The user's keys wait for the end of a journal, however it plays.
    if (journal_playing_) holding_ = true;
    if (journal_playing_ && journal_paced_) {
      // A paced journal plays for long, its events one at a time: the grab stays.
      burst_.SendOneByOne(
          [this](std::uint8_t keycode, bool press) { AwaitOwnKey(keycode, press); });
    } else {
      TakeServer();
      burst_.LendServerNowAndThen([this] { LendServer(); });
      // Our own keys do not go through the grab: a round trip for each would cap the burst.
      grab_.Ungrab();
    }
    spare_restore_.reset();
    release_due_.reset();
    burst_.Begin(layout_.snapshot());
    playing_ = true;
  }
  burst_.Play(keys);
  if (TracingSteps()) TraceStep("keys played: " + std::to_string(keys.size()));
  if (consumed > 0) queue_.Played(consumed);
  burst_end_ = Clock::now() + kBurstSettleTime;
  if (ends_paste) {
    AwaitPasteRead();
  } else if (text_ended) {
    PauseBurstAtTextEnd();
  }
}

void KeyWatcher::PauseBurstAtTextEnd() {
  if (playing_ && !journal_playing_ && queue_.empty()) PauseBurst();
}

void KeyWatcher::AwaitPasteRead() {
  burst_.Pause();  // the target has the paste key
  // Another client's XTest keys (the user's, typed by a tool) would reach the target now,
  // inside the text: they come here and follow it, as the hands' keys do.
  xtest_keyboards_.Hold();
  pastes_read_before_ = pastes_read_;
  // The target asks for the selection and reads it through the server: its requests must
  // not wait for the burst's end. The user's keyboards stay held, their keys after the text.
  server_held_before_paste_ = server_grabbed_;
  if (server_grabbed_) ReleaseServer();
  paste_read_due_ = Clock::now() + kPasteReadTime;
}

bool KeyWatcher::WaitingForPasteRead() {
  if (!paste_read_due_) return false;
  if (pastes_read_ == pastes_read_before_ && Clock::now() < *paste_read_due_) return true;
  paste_read_due_.reset();
  // Paused meanwhile (the program was stopped): the next keys make a burst of their own.
  if (!playing_) {
    LetGoOfXTestKeyboards();
    return false;
  }
  if (after_paste_.empty() && queue_.empty() && !journal_playing_) {
    // The text ended with the paste: its burst is over now that the target has it.
    PauseBurst();
    return true;
  }
  // The rest of the text is one piece again, as it was before the paste (a journal played
  // key by key keeps going that way). The server is ours before our own keys go the XTest
  // keyboards' way again: no other client's XTest key comes between.
  if (server_held_before_paste_) {
    TakeServer();
    burst_.LendServerNowAndThen([this] { LendServer(); });
  }
  LetGoOfXTestKeyboards();
  return false;
}

void KeyWatcher::PlayJournalOneByOne() {
  XSync(display_, False);
  ReleaseServer();
  // The keyboards' keys given so far wait with the others for the journal's end.
  keyboards_.LetGo();
  spares_.AlsoWriteTo({});
  ProcessEvents();
  burst_.ForgetEchoes();
  if (keys_wanted_ && !suspended_) grab_.Grab();
  burst_.SendOneByOne([this](std::uint8_t keycode, bool press) { AwaitOwnKey(keycode, press); });
}

void KeyWatcher::TakeServer() {
  // As keybd_event's keys are in Windows' input, the user's keys come before or after the
  // text, not inside it: the server takes no other client's requests meanwhile (keys typed
  // with XTest wait), and the keyboards' keys come here, to be sent after it.
  XGrabServer(display_);
  server_grabbed_ = true;
  // A key swallowed a moment ago (one the user pressed after the trigger) holds the keyboard
  // frozen in our grab: the burst's keys would queue behind it and come to the grab, not to
  // the focus. The grab ends first; what the keyboard queued goes to the focus.
  if (active_grab_key_ != 0) {
    XUngrabKeyboard(display_, CurrentTime);
    active_grab_key_ = 0;
  }
  spares_.AlsoWriteTo(keyboards_.Hold());
  // No other key can come now: the echoes of the burst's own keys and of its modifiers would
  // only flood this connection while the burst is sent.
  raw_keys_.Listen(false);
  XkbSelectEvents(display_, XkbUseCoreKbd, XkbStateNotifyMask, 0);
}

bool KeyWatcher::HoldXTestKeyboards() {
  if (!xtest_keyboards_.devices().empty()) return true;
  if (KeycodesDown(display_).any()) return false;
  return !xtest_keyboards_.Hold().empty();
}

void KeyWatcher::LendServer() {
  if (!HoldXTestKeyboards()) return;
  XUngrabServer(display_);
  XSync(display_, False);
  XGrabServer(display_);
  LetGoOfXTestKeyboards();
}

void KeyWatcher::ReleaseServer() {
  burst_.LendServerNowAndThen(nullptr);
  raw_keys_.Listen(true);
  XkbSelectEvents(display_, XkbUseCoreKbd, XkbStateNotifyMask, XkbStateNotifyMask);
  ReadKeyboardState();
  ProcessEvents();
  // Sent at once: the hooks that hear of the user's keys now may wait for the server on
  // another connection.
  XUngrabServer(display_);
  XFlush(display_);
  server_grabbed_ = false;
  std::vector<RawKey> deferred = std::move(deferred_user_keys_);
  deferred_user_keys_.clear();
  for (const RawKey& key : deferred) OnUserRawKey(key);
}

void KeyWatcher::LetGoOfKeyboards() {
  // The keyboards stay held while their keys are sent: a key typed meanwhile follows them.
  for (;;) {
    ProcessEvents();
    if (held_back_.empty()) break;
    SendHeldBackKeys();
  }
  keyboards_.LetGo();
  spares_.AlsoWriteTo({});
  ProcessEvents();
  // A key typed at the very moment the keyboards were let go.
  if (!held_back_.empty()) SendHeldBackKeys();
}

void KeyWatcher::LetGoOfXTestKeyboards() {
  if (xtest_keyboards_.devices().empty()) return;
  xtest_keyboards_.LetGo();
  ProcessEvents();  // the keys they gave are held back now
}

void KeyWatcher::PauseBurst() {
  burst_.Pause();
  ProcessEvents();  // the keys held back so far
  // Other clients' XTest keys that wait for the server would come before the user's keys
  // held back: they come here too, and follow them (SendHeldBackKeys).
  const bool keys_wait = holding_ || !held_back_.empty();
  if (keys_wait && server_grabbed_) HoldXTestKeyboards();
  if (!keys_wait) LetGoOfXTestKeyboards();
  if (server_grabbed_) ReleaseServer();
  TraceStep("burst paused, server free");
  if (holding_ || !held_back_.empty()) SendHeldBackKeys();
  LetGoOfXTestKeyboards();
  if (!keyboards_.devices().empty()) LetGoOfKeyboards();
  ProcessEvents();  // the burst's own echoes are still told apart here
  burst_.ForgetEchoes();
  given_back_ |= burst_.TakeGivenBack();
  playing_ = false;
  burst_end_.reset();
  // The keys the burst holds are the program's, not the user's.
  user_keys_.Reconcile(KeycodesDown(display_) & ~burst_.HeldKeycodes());
  if (burst_.HoldsKeys()) {
    release_due_ = Clock::now() + kHeldKeyTime;
  } else {
    FinishBurst();
  }
  GrabWhenSettled();
}

void KeyWatcher::FinishBurst() {
  // The user's keys were not watched one by one meanwhile: the watchdog counts from here.
  last_key_change_ = Clock::now();
  stuck_keys_checked_ = false;
  keys_.ReleaseInjected();
  burst_.Finish();
  ProcessEvents();  // the echoes of its releases are still told apart here
  burst_.Close();
  release_due_.reset();
  user_keys_.Reconcile(KeycodesDown(display_));
  if (!spares_.slots().empty()) spare_restore_ = Clock::now() + kSpareHoldTime;
}

void KeyWatcher::LetGoOfKeysGivenBack() {
  if (playing_ || given_back_.none()) return;
  const std::bitset<256> let_go = given_back_ & ~KeycodesDown(display_);
  for (std::size_t keycode = 0; keycode < let_go.size(); ++keycode) {
    if (let_go[keycode]) {
      XTestFakeKeyEvent(display_, static_cast<unsigned>(keycode), False, CurrentTime);
    }
  }
  given_back_ &= ~let_go;
}

void KeyWatcher::CheckTimers() {
  const Clock::time_point now = Clock::now();
  const bool settled = queue_.empty() && burst_end_ && now >= *burst_end_;
  // A journal that stops feeding its keys gives the server back and plays on key by key.
  if (server_grabbed_ && journal_playing_ && queue_.empty() && (journal_paced_ || settled)) {
    PlayJournalOneByOne();
  }
  if (playing_ && !journal_playing_ && !paste_read_due_ && after_paste_.empty() && settled) {
    PauseBurst();
  }
  if (!playing_ && release_due_ && now >= *release_due_) FinishBurst();
  if (!burst_.active() && spare_restore_ && now >= *spare_restore_) {
    spare_restore_.reset();
    // Out of the grab before their keymap change: the window manager grabs its keys again
    // then.
    LiftGrabForKeymapChange(spares_.slots().bound_keycodes());
    spares_.Restore();
  }
  GrabWhenSettled();
  CheckStuckKeys(now);
  WatchFocus(now);
}

void KeyWatcher::CheckStuckKeys(Clock::time_point now) {
  if (stuck_keys_checked_ || now < last_key_change_ + kStuckKeyTime) return;
  // While the program types, the burst's own rules hold its keys and the user's.
  if (playing_ || burst_.active() || journal_playing_ || server_grabbed_ || holding_) return;
  stuck_keys_checked_ = true;
  if (KeycodesDown(display_).none()) return;
  LetGoOfStuckKeys();
}

void KeyWatcher::LetGoOfStuckKeys() {
  // A frozen keyboard goes on, and an active grab of ours ends (the passive grab stays).
  XAllowEvents(display_, AsyncKeyboard, CurrentTime);
  XUngrabKeyboard(display_, CurrentTime);
  active_grab_key_ = 0;
  if (!keyboards_.devices().empty()) keyboards_.LetGo();
  // Keys a hand holds stay down; those XTest holds are let go.
  LetGoOfXTestKeys(display_);
  user_keys_.Reconcile(KeycodesDown(display_));
}

void KeyWatcher::WatchFocus(Clock::time_point now) {
  // Focus changes come from every program and the window manager, and X tells them only to
  // the windows concerned: the focus and message hooks hear of them by a look at the focus
  // now and then.
  if (!focus_watch_ || (!HasHooks(WH_CBT) && !HasHooks(WH_GETMESSAGE))) {
    focus_due_.reset();
    return;
  }
  // The look goes through the desktop's connection, which waits while the server is ours.
  if (server_grabbed_) return;
  if (focus_due_ && now < *focus_due_) return;
  focus_watch_(false);
  focus_due_ = now + kFocusWatchInterval;
}

int KeyWatcher::PollTimeout() const {
  std::optional<Clock::time_point> next;
  const auto take = [&next](const std::optional<Clock::time_point>& due) {
    if (due && (!next || *due < *next)) next = due;
  };
  if (playing_ && paste_read_due_) {
    take(paste_read_due_);
  } else if (playing_ && (!journal_playing_ || server_grabbed_)) {
    take(burst_end_);
  }
  if (!playing_) take(release_due_);
  if (!burst_.active()) take(spare_restore_);
  take(regrab_at_);
  take(focus_due_);
  // Now and then in any case, to find out that a focus hook has been installed.
  take(Clock::now() + kLongestSleep);
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
}

void KeyWatcher::Wait() {
  // Events a round trip brought in are waiting in Xlib already, not on the socket.
  if (XEventsQueued(display_, QueuedAlready) > 0) return;
  pollfd fds[] = {{connection_->fd(), POLLIN, 0},
                  {queue_.wake_fd(), POLLIN, 0},
                  {signal_fd_, POLLIN, 0},
                  {wake_fd_, POLLIN, 0}};
  if (poll(fds, std::size(fds), PollTimeout()) <= 0) return;
  if (fds[2].revents & POLLIN) OnSignal();
  if (fds[3].revents & POLLIN) {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read_bytes = read(wake_fd_, &count, sizeof count);
  }
}

void KeyWatcher::OnSignal() {
  char what = 0;
  while (read(signal_fd_, &what, 1) == 1) {
    if (what == SignalGuard::kStopRequested) {
      Suspend();
    } else if (what == SignalGuard::kContinued && suspended_) {
      suspended_ = false;
      GrabWhenSettled();
    }
  }
}

void KeyWatcher::Suspend() {
  suspended_ = true;
  if (playing_) PauseBurst();
  if (burst_.active()) FinishBurst();
  grab_.Ungrab();
  XAllowEvents(display_, AsyncKeyboard, CurrentTime);
  XUngrabKeyboard(display_, CurrentTime);
  active_grab_key_ = 0;
  XSync(display_, False);
  SignalGuard::StopNow();
}

}  // namespace platform::x11
