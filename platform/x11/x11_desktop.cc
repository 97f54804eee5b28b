#include "platform/x11/x11_desktop.h"

#include <unistd.h>

#include <chrono>
#include <ctime>

#include "platform/date_time.h"
#include "platform/messages.h"
#include "platform/x11/x11_keymap_reader.h"

namespace platform::x11 {
namespace {

// The connections a crash closes at once.
enum CrashSlot { kDesktopSlot, kWatcherSlot, kClipboardSlot };

}  // namespace

std::unique_ptr<X11Desktop> X11Desktop::Open(const char* display_name) {
  std::unique_ptr<Connection> connection = Connection::Open(display_name);
  if (!connection) return nullptr;
  std::unique_ptr<X11Desktop> desktop(new X11Desktop(std::move(connection)));
  desktop->watcher_ = KeyWatcher::Start(display_name, desktop->keys_, desktop->layout_,
                                        desktop->queue_, desktop->signals_.fd());
  std::unique_ptr<SelectionThread> selections = SelectionThread::Start(display_name);
  if (!desktop->watcher_ || !selections) return nullptr;
  desktop->clipboard_ = std::make_unique<X11Clipboard>(std::move(selections));
  SignalGuard::CutOnCrash(kWatcherSlot, desktop->watcher_->connection_fd());
  SignalGuard::CutOnCrash(kClipboardSlot, desktop->clipboard_->connection_fd());
  return desktop;
}

X11Desktop::X11Desktop(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)),
      windows_(connection_->display()),
      layout_(ReadKeymap(connection_->display())),
      journal_([this](const EVENTMSG& event) { PlayJournalEvent(event); }) {
  SignalGuard::CutOnCrash(kDesktopSlot, connection_->fd());
}

X11Desktop::~X11Desktop() {
  for (int slot : {kDesktopSlot, kWatcherSlot, kClipboardSlot}) SignalGuard::CutOnCrash(slot, -1);
  // The watcher goes first: it lets go of its grab and of every key it pressed.
  watcher_.reset();
  clipboard_.reset();
}

void X11Desktop::MessageBeep(UINT) {
  std::lock_guard lock(connection_mutex_);
  XBell(connection_->display(), 0);
  XFlush(connection_->display());
}

ScreenSize X11Desktop::Screen() {
  std::lock_guard lock(connection_mutex_);
  Display* display = connection_->display();
  return {DisplayWidth(display, DefaultScreen(display)),
          DisplayHeight(display, DefaultScreen(display))};
}

TDateTime X11Desktop::Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
      1000;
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
  if (scan == 0) scan = static_cast<std::uint8_t>(layout_.MapVirtualKey(vk, MAPVK_VK_TO_VSC));
  const bool was_down = keys_.IsDown(vk);
  const bool alt_down = vk == VK_MENU ? down : keys_.IsDown(VK_MENU);
  const std::uint32_t data = KeyData({scan, extended, down, was_down, alt_down});
  if (RunKeyboardHooks(HC_ACTION, vk, static_cast<LPARAM>(data)) != 0) return;
  keys_.Apply(KeySource::kInjected, vk, down);
  queue_.Push({vk, down});
}

void X11Desktop::JournalPlaybackChanged(bool installed) {
  if (watcher_) watcher_->SetJournalPlaying(installed);
  journal_.SetInstalled(installed);
}

HWND X11Desktop::GetFocus() {
  std::lock_guard lock(connection_mutex_);
  return windows_.Focus();
}

HWND X11Desktop::SetFocus(HWND window) {
  std::lock_guard lock(connection_mutex_);
  const HWND previous = windows_.Focus();
  return windows_.Activate(window) ? previous : kNoWindow;
}

HWND X11Desktop::GetForegroundWindow() {
  std::lock_guard lock(connection_mutex_);
  return windows_.Foreground();
}

bool X11Desktop::SetForegroundWindow(HWND window) {
  std::lock_guard lock(connection_mutex_);
  return windows_.Activate(window);
}

HWND X11Desktop::GetWindow(HWND window, UINT relation) {
  if (relation != GW_OWNER) return kNoWindow;
  std::lock_guard lock(connection_mutex_);
  return windows_.Owner(window);
}

std::uint32_t X11Desktop::GetWindowThreadProcessId(HWND window) {
  // Our own windows belong to our own process.
  if (IsOwnWindow(window)) return static_cast<std::uint32_t>(getpid());
  return windows_.ClientOf(window);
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
  std::lock_guard lock(connection_mutex_);
  return windows_.ToScreen(window, point);
}

}  // namespace platform::x11
