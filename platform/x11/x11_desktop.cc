#include "platform/x11/x11_desktop.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <ctime>
#include <mutex>
#include <optional>

#include "platform/date_time.h"
#include "platform/messages.h"
#include "platform/trace_steps.h"
#include "platform/x11/x11_clipboard.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_injection_queue.h"
#include "platform/x11/x11_journal_player.h"
#include "platform/x11/x11_key_guard.h"
#include "platform/x11/x11_key_sink.h"
#include "platform/x11/x11_key_state.h"
#include "platform/x11/x11_key_watcher.h"
#include "platform/x11/x11_keyboard_layout.h"
#include "platform/x11/x11_keymap_reader.h"
#include "platform/x11/x11_signals.h"
#include "platform/x11/x11_windows.h"

namespace platform::x11 {
namespace {

// The connections a crash closes at once.
enum CrashSlot { kDesktopSlot, kWatcherSlot, kClipboardSlot };

}  // namespace

struct X11Desktop::Parts {
  Parts(std::unique_ptr<LeftKeysGuard> keys_guard, std::unique_ptr<Connection> own_connection)
      : guard(std::move(keys_guard)),
        connection(std::move(own_connection)),
        windows(connection->display()),
        layout(ReadKeymap(connection->display(), CurrentGroup(connection->display()))) {}

  std::unique_ptr<LeftKeysGuard> guard;  // the last to go, after every key is let go
  std::unique_ptr<Connection> connection;
  std::mutex connection_mutex;
  DesktopWindows windows;
  KeyState keys;
  X11KeyboardLayout layout;
  InjectionQueue queue;
  SignalGuard signals;
  std::unique_ptr<KeyWatcher> watcher;
  std::unique_ptr<X11Clipboard> clipboard;
  std::unique_ptr<JournalPlayer> journal;
  // The focus of the program's own windows that are not on the screen.
  std::unique_ptr<KeySink> sink;
  // The focus the focus hooks last heard of.
  std::atomic<HWND> announced_focus{kNoWindow};
  // The focus the focus watch last found, and whether it was one of this program's windows.
  std::atomic<HWND> seen_focus{kNoWindow};
  std::atomic<bool> focus_is_ours{false};
  // The paste keystroke's Insert is down (injected); its release ends the paste.
  std::atomic<bool> paste_key_down{false};
};

void X11Desktop::AnnounceFocus(Parts& parts) {
  HWND focus = kNoWindow;
  bool ours = false;
  if (parts.sink && parts.sink->focused() != kNoWindow) {
    // A control of the program holds the focus through the sink.
    focus = parts.sink->focused();
    ours = true;
  } else {
    std::lock_guard lock(parts.connection_mutex);
    focus = parts.windows.Focus();
    // Whose the focus is matters only when it has moved.
    if (focus != parts.seen_focus) {
      ours = focus != kNoWindow && parts.windows.Owner(focus) == kProgramOwner;
    } else {
      ours = parts.focus_is_ours;
    }
  }
  // The program hears at once that another program has the focus now (its toolkit tells it
  // later): a key typed there next must find the hooks listening.
  if (parts.focus_is_ours.exchange(ours) && !ours) {
    const HWND listener = ActivateAppWindow();
    constexpr unsigned kAnswerTime = 100;
    if (listener != kNoWindow) SendMessageTimeout(listener, WM_ACTIVATEAPP, 0, 0, kAnswerTime);
  }
  const HWND before = parts.announced_focus.exchange(focus);
  if (focus != before) {
    RunCbtHooks(HCBT_SETFOCUS, focus, static_cast<LPARAM>(before));
  }
  // The program that got the focus takes its next message: its message hooks see it. (The
  // focus set by this program is announced to the focus hooks when it is asked for, but the
  // message is taken only once the focus has arrived.)
  if (parts.seen_focus.exchange(focus) != focus && focus != kNoWindow && !IsOwnWindow(focus)) {
    RunGetMessageHooks(MSG{focus, WM_NULL, 0, 0});
  }
}

std::unique_ptr<X11Desktop> X11Desktop::Open(const char* display_name) {
  // Before any connection of ours, which the guard must not hold open.
  auto guard = std::make_unique<LeftKeysGuard>(display_name);
  std::unique_ptr<Connection> connection = Connection::Open(display_name);
  if (!connection) return nullptr;
  auto parts = std::make_unique<Parts>(std::move(guard), std::move(connection));
  Parts* watched = parts.get();
  parts->watcher = KeyWatcher::Start(display_name, parts->keys, parts->layout, parts->queue,
                                     parts->signals.fd(), [watched](bool before_key) {
                                       // Before a key, the focus matters only when it was ours.
                                       if (!before_key || watched->focus_is_ours) {
                                         AnnounceFocus(*watched);
                                       }
                                     });
  std::unique_ptr<SelectionThread> selections = SelectionThread::Start(display_name);
  if (!parts->watcher || !selections) return nullptr;
  parts->clipboard = std::make_unique<X11Clipboard>(std::move(selections));
  parts->clipboard->SetPasteReadListener(
      [watcher = parts->watcher.get()] { watcher->PasteRead(); });
  parts->sink = KeySink::Start(display_name);
  SignalGuard::CutOnCrash(kDesktopSlot, parts->connection->fd());
  SignalGuard::CutOnCrash(kWatcherSlot, parts->watcher->connection_fd());
  SignalGuard::CutOnCrash(kClipboardSlot, parts->clipboard->connection_fd());
  return std::unique_ptr<X11Desktop>(new X11Desktop(std::move(parts)));
}

X11Desktop::X11Desktop(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {
  // The key watcher keeps a burst open between the events of a journal that plays (a
  // journal hook the 32-bit library installs while it types with keybd_event never does).
  // The journal waits while this many of its keys are on their way: enough to keep the
  // keyboard busy while the journal makes the next ones, few enough that a text whose window
  // has gone is not typed on for long.
  constexpr std::size_t kJournalLead = 128;
  parts_->journal = std::make_unique<JournalPlayer>(
      [this](const EVENTMSG& event) { PlayJournalEvent(event); },
      [watcher = parts_->watcher.get()](JournalPace pace) { watcher->SetJournalPace(pace); },
      [queue = &parts_->queue] { return queue->in_flight() >= kJournalLead; });
  parts_->queue.SetPlayedListener(
      [journal = parts_->journal.get()] { journal->KeyboardCaughtUp(); });
}

X11Desktop::~X11Desktop() {
  for (int slot : {kDesktopSlot, kWatcherSlot, kClipboardSlot}) SignalGuard::CutOnCrash(slot, -1);
  parts_->queue.SetPlayedListener(nullptr);
  parts_->journal.reset();
  parts_->clipboard->SetPasteReadListener(nullptr);
  // The watcher goes first: it lets go of its grab and of every key it pressed.
  parts_->watcher.reset();
  parts_->clipboard.reset();
  parts_->sink.reset();
}

Clipboard& X11Desktop::clipboard() { return *parts_->clipboard; }

const KeyboardLayout& X11Desktop::keyboard_layout() { return parts_->layout; }

std::int16_t X11Desktop::GetKeyState(int vk) { return parts_->keys.Value(vk); }

void X11Desktop::MessageBeep(UINT) {
  std::lock_guard lock(parts_->connection_mutex);
  XBell(parts_->connection->display(), 0);
  XFlush(parts_->connection->display());
}

ScreenSize X11Desktop::Screen() {
  std::lock_guard lock(parts_->connection_mutex);
  Display* display = parts_->connection->display();
  return {DisplayWidth(display, DefaultScreen(display)),
          DisplayHeight(display, DefaultScreen(display))};
}

TDateTime X11Desktop::Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto date = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  // A leap second reads as the last second of its minute.
  const auto time = EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                               static_cast<int>(milliseconds));
  return date.value_or(0) + time.value_or(0);
}

std::uint32_t X11Desktop::GetTickCount() {
  const auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since_boot).count());
}

void X11Desktop::KeyboardEvent(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags,
                               std::uintptr_t) {
  Inject(vk, scan, (flags & KEYEVENTF_EXTENDEDKEY) != 0, (flags & KEYEVENTF_KEYUP) == 0);
}

void X11Desktop::PlayJournalEvent(const EVENTMSG& event) {
  bool down = false;
  switch (event.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      down = true;
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      break;
    default:
      return;  // not a key: nothing to play
  }
  Inject(static_cast<std::uint8_t>(event.paramL & 0xFF),
         static_cast<std::uint8_t>((event.paramL >> 8) & 0xFF), false, down);
}

void X11Desktop::Inject(std::uint8_t vk, std::uint8_t scan, bool extended, bool down) {
  if (vk == 0) return;
  if (scan == 0)
    scan = static_cast<std::uint8_t>(parts_->layout.MapVirtualKey(vk, MAPVK_VK_TO_VSC));
  const bool was_down = parts_->keys.IsDown(vk);
  const bool alt_down = vk == VK_MENU ? down : parts_->keys.IsDown(VK_MENU);
  const std::uint32_t data = KeyData({scan, extended, down, was_down, alt_down});
  if (RunKeyboardHooks(HC_ACTION, vk, static_cast<LPARAM>(data)) != 0) return;
  const bool paste_keystroke =
      vk == VK_INSERT && down && parts_->keys.IsDown(VK_SHIFT) && !parts_->keys.IsDown(VK_CONTROL);
  if (paste_keystroke) {
    parts_->clipboard->OfferClipboardAsPrimary();
    parts_->paste_key_down = true;
    TraceStep("paste key queued");
  }
  const bool ends_paste = vk == VK_INSERT && !down && parts_->paste_key_down.exchange(false);
  parts_->keys.Apply(KeySource::kInjected, vk, down);
  parts_->queue.Push({vk, down, ends_paste});
}

void X11Desktop::KeyboardHookChanged(bool installed) { parts_->watcher->WatchKeys(installed); }

bool X11Desktop::KeyHeldElsewhere(std::uint8_t vk, KeyModifiers modifiers) {
  return parts_->watcher->KeyHeldElsewhere(vk, modifiers);
}

void X11Desktop::ApplicationActivated() {
  // The focus watch may not have looked while the program's window had the focus: the next
  // look finds out afresh whose the focus is.
  parts_->seen_focus = kNoWindow;
  parts_->focus_is_ours = true;
}

void X11Desktop::JournalPlaybackChanged(bool installed) {
  // The watcher first: the user's keys wait from now on behind whatever the journal types.
  parts_->watcher->SetJournalInstalled(installed);
  if (parts_->journal) parts_->journal->SetInstalled(installed);
  // Both builds of the hook library remove the hook once the last key of a text is handed
  // over, so the text's keys are all queued by now: the keyboard need not wait for more
  // before it lets the target have the server.
  if (!installed) parts_->queue.Push({.vk = 0, .ends_text = true});
}

bool X11Desktop::IsWindow(HWND window) const {
  if (IsOwnWindow(window)) return true;
  std::lock_guard lock(parts_->connection_mutex);
  return parts_->windows.Exists(window);
}

HWND X11Desktop::GetFocus() {
  if (parts_->sink && parts_->sink->focused() != kNoWindow) return parts_->sink->focused();
  std::lock_guard lock(parts_->connection_mutex);
  return parts_->windows.Focus();
}

std::optional<HWND> X11Desktop::ChangeFocus(HWND window) {
  const HWND previous = GetFocus();
  if (window == previous) return previous;
  if (IsOwnWindow(window)) {
    // A control of the program's own: X knows nothing of it, the sink takes its keys.
    if (!parts_->sink || !parts_->sink->Focus(window)) return std::nullopt;
    parts_->announced_focus = window;
    return previous;
  }
  // The focus hooks hear of the change before it is made, and may refuse it.
  if (RunCbtHooks(HCBT_SETFOCUS, window, static_cast<LPARAM>(previous)) != 0) {
    return std::nullopt;
  }
  {
    std::lock_guard lock(parts_->connection_mutex);
    if (!parts_->windows.Activate(window)) return std::nullopt;
  }
  if (parts_->sink) parts_->sink->Forget();
  parts_->announced_focus = window;
  return previous;
}

HWND X11Desktop::SetFocus(HWND window) { return ChangeFocus(window).value_or(kNoWindow); }

HWND X11Desktop::GetForegroundWindow() {
  if (parts_->sink && parts_->sink->focused() != kNoWindow) return parts_->sink->focused();
  std::lock_guard lock(parts_->connection_mutex);
  return parts_->windows.Foreground();
}

bool X11Desktop::SetForegroundWindow(HWND window) { return ChangeFocus(window).has_value(); }

HWND X11Desktop::GetWindow(HWND window, UINT relation) {
  if (relation != GW_OWNER) return kNoWindow;
  std::lock_guard lock(parts_->connection_mutex);
  return parts_->windows.Owner(window);
}

void X11Desktop::ShowAgainIfUnseen(HWND window) {
  std::lock_guard lock(parts_->connection_mutex);
  parts_->windows.MapIfUnseen(window);
}

std::uint32_t X11Desktop::GetWindowThreadProcessId(HWND window) {
  // Our own windows belong to our own process.
  if (IsOwnWindow(window)) return static_cast<std::uint32_t>(getpid());
  return parts_->windows.ClientOf(window);
}

bool X11Desktop::AttachThreadInput(std::uint32_t, std::uint32_t, bool) {
  // Any X client may give another the focus: there is nothing to attach.
  return true;
}

bool X11Desktop::GetCaretPos(POINT& point) {
  // X has no caret; the window's origin stands for it.
  point = {};
  return false;
}

bool X11Desktop::ClientToScreen(HWND window, POINT& point) {
  std::lock_guard lock(parts_->connection_mutex);
  return parts_->windows.ToScreen(window, point);
}

bool X11Desktop::GetWindowRect(HWND window, RECT& rect) {
  std::lock_guard lock(parts_->connection_mutex);
  return parts_->windows.ScreenRect(window, rect);
}

}  // namespace platform::x11
