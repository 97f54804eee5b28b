#include "platform/sim/sim_desktop.h"

#include <unistd.h>

#include "platform/messages.h"

namespace platform::sim {

void SimClipboard::Empty() {
  blocks_.clear();
  give_back_.reset();
}

void SimClipboard::SetData(UINT format, std::string block) {
  blocks_[format] = std::move(block);
  give_back_.reset();
}

std::unique_ptr<ClipboardContents> SimClipboard::Keep() {
  auto kept = std::make_unique<Blocks>();
  kept->blocks = give_back_ ? give_back_->blocks : blocks_;
  return kept;
}

void SimClipboard::GiveBackAfterPaste(std::unique_ptr<ClipboardContents> contents) {
  give_back_.reset(dynamic_cast<Blocks*>(contents.release()));
}

void SimClipboard::GiveBack(std::unique_ptr<ClipboardContents> contents) {
  const auto* kept = dynamic_cast<const Blocks*>(contents.get());
  if (kept == nullptr) return;
  blocks_ = kept->blocks;
  give_back_.reset();
}

std::optional<std::string> SimClipboard::ReadForPaste() {
  std::optional<std::string> text = GetData(CF_TEXT);
  if (give_back_) {
    blocks_ = std::move(give_back_->blocks);
    give_back_.reset();
  }
  return text;
}

std::optional<std::string> SimClipboard::GetData(UINT format) {
  const auto it = blocks_.find(format);
  if (it == blocks_.end()) return std::nullopt;
  return it->second;
}

UINT SimClipboard::RegisterFormat(std::string_view name) {
  const auto it = registered_.find(name);
  if (it != registered_.end()) return it->second;
  const UINT id = 0xC000 + static_cast<UINT>(registered_.size());
  registered_.emplace(std::string(name), id);
  return id;
}

// Each test process has a desktop of its own, so that tests run side by side do not find each
// other's hook library lock.
SimDesktop::SimDesktop()
    : desktop_name_("sim-" + std::to_string(::getpid())), layout_(&UsKeyboardLayout()) {}

void SimDesktop::SetKeyboardLayout(const KeyboardLayout* layout) {
  layout_ = layout != nullptr ? layout : &UsKeyboardLayout();
  text_input_ = SimTextInput{};
}

HWND SimDesktop::CreateWindow(const SimWindowOptions& options) {
  const bool reuse = options.reused_handle != kNoWindow && !IsWindow(options.reused_handle);
  const HWND handle = reuse ? options.reused_handle : ++last_window_;
  SimWindowOptions own = options;
  if (own.thread == 0) own.thread = ++last_thread_;
  windows_.emplace(handle, SimWindow(handle, own));
  return handle;
}

void SimDesktop::DescribeOwnWindow(HWND own_window, const SimWindowOptions& options) {
  SimWindowOptions own = options;
  if (own.thread == 0) own.thread = kProgramThread;
  windows_.insert_or_assign(own_window, SimWindow(own_window, own));
}

void SimDesktop::DestroyWindow(HWND window) {
  windows_.erase(window);
  if (focus_ == window) focus_ = kNoWindow;
  if (foreground_ == window) foreground_ = kNoWindow;
}

bool SimDesktop::IsWindow(HWND window) const {
  return windows_.count(window) != 0 || IsOwnWindow(window);
}

SimWindow* SimDesktop::Find(HWND window) {
  const auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

const SimWindow* SimDesktop::Find(HWND window) const {
  const auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

// The focus hooks hear of every change first and may refuse it.
HWND SimDesktop::SetFocus(HWND window) {
  if (window != kNoWindow && !IsWindow(window)) return kNoWindow;
  const HWND previous = focus_;
  if (window == previous) return previous;
  if (RunCbtHooks(HCBT_SETFOCUS, window, static_cast<LPARAM>(previous)) != 0) return kNoWindow;
  focus_ = window;
  if (window != kNoWindow) foreground_ = window;
  return previous;
}

bool SimDesktop::SetForegroundWindow(HWND window) {
  if (window == kNoWindow || !IsWindow(window)) return false;
  SetFocus(window);
  foreground_ = window;
  return true;
}

HWND SimDesktop::GetWindow(HWND window, UINT relation) {
  const SimWindow* found = Find(window);
  return found != nullptr && relation == GW_OWNER ? found->owner() : kNoWindow;
}

std::uint32_t SimDesktop::GetWindowThreadProcessId(HWND window) {
  if (const SimWindow* found = Find(window)) return found->thread();
  return IsOwnWindow(window) ? kProgramThread : 0;
}

bool SimDesktop::AttachThreadInput(std::uint32_t attach, std::uint32_t to, bool on) {
  if (attach == 0 || to == 0 || attach == to) return false;
  if (on) {
    attached_threads_.insert({attach, to});
    return true;
  }
  return attached_threads_.erase({attach, to}) != 0;
}

bool SimDesktop::IsThreadAttached(std::uint32_t attach, std::uint32_t to) const {
  return attached_threads_.count({attach, to}) != 0;
}

bool SimDesktop::GetCaretPos(POINT& point) {
  const SimWindow* found = Find(focus_);
  if (found == nullptr) return false;
  point = found->caret();
  return true;
}

bool SimDesktop::ClientToScreen(HWND window, POINT& point) {
  const SimWindow* found = Find(window);
  if (found == nullptr) return false;
  point.x += found->origin().x;
  point.y += found->origin().y;
  return true;
}

void SimDesktop::Click(HWND window) {
  SetFocus(window);
  TakeMessage(window, WM_LBUTTONDOWN);
  TakeMessage(window, WM_LBUTTONUP);
}

void SimDesktop::TakeMessage(HWND window, UINT message) {
  RunGetMessageHooks(MSG{window, message, 0, 0});
}

void SimDesktop::StepJournal() {
  if (!TickReached(ticks_, journal_.due())) ticks_ = journal_.due();
  journal_.Step(ticks_, [this](const EVENTMSG& event) { PlayJournalEvent(event); });
}

bool SimDesktop::RunUntilIdle() {
  for (int step = 0; step < kMaxIdleSteps; ++step) {
    if (journal_.installed()) {
      StepJournal();
    } else if (!held_keys_.empty()) {
      const HeldKey key = held_keys_.front();
      held_keys_.pop_front();
      RunKey(key.vk, key.up, 0, false, false);
    } else if (DispatchPostedMessages() == 0) {
      return true;
    }
  }
  return false;
}

void SimDesktop::AdvanceTime(std::uint32_t milliseconds) {
  const std::uint32_t end = ticks_ + milliseconds;
  for (int step = 0;
       step < kMaxIdleSteps && journal_.installed() && TickReached(end, journal_.due()); ++step) {
    StepJournal();
  }
  ticks_ = end;
}

SimDesktop& InstallSimDesktop() {
  auto desktop = std::make_unique<SimDesktop>();
  SimDesktop& ref = *desktop;
  InstallDesktop(std::move(desktop));
  return ref;
}

}  // namespace platform::sim
