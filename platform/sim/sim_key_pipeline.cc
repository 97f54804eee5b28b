// The simulated desktop's key pipeline: a key event gets its key data, runs through the
// keyboard hook chain and, unless a hook swallows it, reaches the focused window.
#include "platform/sim/sim_desktop.h"

namespace platform::sim {
namespace {

bool IsSystemKeyMessage(const SimKeyState& keys, std::uint8_t vk) {
  const bool alt = keys.IsDown(KeyView::kFocused, VK_MENU);
  const bool ctrl = keys.IsDown(KeyView::kFocused, VK_CONTROL);
  return (alt && !ctrl) || vk == VK_F10;
}

UINT KeyMessageOf(const SimKeyState& keys, std::uint8_t vk, bool up) {
  if (IsSystemKeyMessage(keys, vk)) return up ? WM_SYSKEYUP : WM_SYSKEYDOWN;
  return up ? WM_KEYUP : WM_KEYDOWN;
}

}  // namespace

void SimDesktop::KeyboardEvent(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags,
                               std::uintptr_t /*extra*/) {
  RunKey(vk, (flags & KEYEVENTF_KEYUP) != 0, scan, (flags & KEYEVENTF_EXTENDEDKEY) != 0, true);
}

void SimDesktop::PlayJournalEvent(const EVENTMSG& event) {
  bool up = false;
  switch (event.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      up = true;
      break;
    default:
      return;  // nothing to play
  }
  RunKey(static_cast<std::uint8_t>(event.paramL & 0xFF), up,
         static_cast<std::uint8_t>((event.paramL >> 8) & 0xFF), false, true, event.message);
}

void SimDesktop::RunKey(std::uint8_t vk, bool up, std::uint8_t scan, bool extended, bool injected,
                        UINT journal_message) {
  // The system plays the journal alone: the user's own keys wait until it has ended.
  if (!injected && journal_.installed()) {
    held_keys_.push_back({vk, up});
    return;
  }
  const bool was_down = keys_.IsDown(KeyView::kPhysical, vk);
  keys_.Apply(KeyView::kPhysical, vk, up);
  if (scan == 0) scan = static_cast<std::uint8_t>(layout_->MapVirtualKey(vk, MAPVK_VK_TO_VSC));
  std::uint32_t key_data = 1 | (std::uint32_t{scan} << 16);
  if (extended) key_data |= 1u << 24;
  if (keys_.IsDown(KeyView::kPhysical, VK_MENU)) key_data |= kKeyDataAltDown;
  if (up || was_down) key_data |= kKeyDataWasDown;
  if (up) key_data |= kKeyDataRelease;

  const std::size_t entry = key_log_.size();
  key_log_.push_back({vk, key_data, injected, false, focus_, journal_message});
  const bool swallowed = RunKeyboardHooks(HC_ACTION, vk, static_cast<LPARAM>(key_data)) != 0;
  key_log_[entry].swallowed = swallowed;
  if (!swallowed) Deliver(vk, up, key_data);
  if (injected && injection_observer_) {
    const SimKeyEvent event = key_log_[entry];  // the observer may add to the log
    injection_observer_(event);
  }
}

void SimDesktop::Deliver(std::uint8_t vk, bool up, std::uint32_t key_data) {
  const bool repeat = !up && keys_.IsDown(KeyView::kFocused, vk);
  keys_.Apply(KeyView::kFocused, vk, up);
  if (focus_ == kNoWindow) return;
  const UINT message = KeyMessageOf(keys_, vk, up);
  if (SimWindow* target = Find(focus_)) {
    target->ReceiveKeyMessage({message, vk, key_data});
    text_input_.OnKey(*target, vk, up, repeat, keys_, *layout_, clipboard_);
  }
  // The focused window's thread takes the key message from its queue.
  RunGetMessageHooks(MSG{focus_, message, vk, static_cast<LPARAM>(key_data)});
}

}  // namespace platform::sim
