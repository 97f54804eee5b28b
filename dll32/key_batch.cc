#include "dll32/key_batch.h"

#include <cstdio>

#include "dll32/key_code.h"
#include "dll32/typing.h"
#include "platform/ansi_text.h"
#include "platform/hooks.h"
#include "platform/keyboard_layout.h"

namespace hook_library {
namespace {

using platform::VK_CONTROL;
using platform::VK_MENU;
using platform::VK_SHIFT;
using platform::WM_KEYDOWN;
using platform::WM_KEYUP;
using platform::WM_SYSKEYDOWN;
using platform::WM_SYSKEYUP;

constexpr std::uint8_t kKeyCodeEscapeByte = 1;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;
// A key jammed this recently before the end of the text is pressed again after it.
constexpr std::uint32_t kFreshJamMs = 1000;
// The format of the Alt+NumPad code of a character that no key types.
constexpr char kAltCodeFormat[] = "%04d";

// Appends events to hookState.batch; a batch never holds more than 13 events and its end.
class BatchBuilder {
 public:
  void Queue(platform::UINT message, unsigned vk) {
    if (count_ >= kBatchSize - 1) return;
    hookState.batch[static_cast<std::size_t>(count_++)] = {static_cast<HookUInt>(message),
                                                           static_cast<std::uint8_t>(vk)};
  }
  void QueueDown(unsigned vk) { Queue(WM_KEYDOWN, vk); }
  void QueueUp(unsigned vk) { Queue(WM_KEYUP, vk); }
  bool empty() const { return count_ == 0; }

  // The batch is ready: answers 0.
  HookInt Close() {
    hookState.batch[static_cast<std::size_t>(count_)] = {};
    hookState.eventIndex = 0;
    return 0;
  }

 private:
  int count_ = 0;
};

// Typing has ended: the batch is empty and the journal hook is removed.
HookInt Finish() {
  hookState.textPos = -1;
  hookState.batch[0] = {};
  hookState.eventIndex = 0;
  StopTyping();
  return -1;
}

bool IsDown(int vk) { return platform::GetKeyState(vk) < 0; }
bool IsHeldOnKeyboard(int vk) { return platform::GetAsyncKeyState(vk) < 0; }

// The modifiers the target sees held are released before the text; those the user still
// holds are pressed again after it. A modifier whose release the key state machine swallowed
// (after the trigger) looks held to the target but is not: it is released and left up.
void TakeHeldModifiers() {
  HookState& s = hookState;
  s.heldShift = IsDown(VK_SHIFT);
  s.heldCtrl = IsDown(VK_CONTROL);
  s.heldAlt = IsDown(VK_MENU);
  s.repressShift = s.heldShift && IsHeldOnKeyboard(VK_SHIFT);
  s.repressCtrl = s.heldCtrl && IsHeldOnKeyboard(VK_CONTROL);
  s.repressAlt = s.heldAlt && IsHeldOnKeyboard(VK_MENU);
}

// A key pressed while the trigger was held, and refused by the main program, is typed after
// the text when it is fresh: pressed and released, and then forgotten, so that it is typed
// once.
void QueueFreshJammedKey(BatchBuilder& batch) {
  const KeyCode jammed = hookState.jammedKey;
  if (jammed == 0) return;
  if (platform::GetTickCount() - hookState.jamTime >= kFreshJamMs) return;
  const unsigned vk = UnpackKeyCode(jammed).vk & 0xFF;
  batch.QueueDown(vk);
  batch.QueueUp(vk);
  hookState.jammedKey = 0;
}

struct KeyStroke {
  bool has_key = false;
  std::uint8_t vk = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// A character of the text as the keyboard layout types it. A character that needs Ctrl or
// Alt alone (a control character) is not typed as a shortcut: like a character the layout
// lacks, it has no key and goes by its code.
KeyStroke KeyStrokeOfCharacter(std::uint8_t character) {
  KeyStroke stroke;
  if (character == kCarriageReturn) {
    stroke.has_key = true;
    stroke.vk = static_cast<std::uint8_t>(platform::VK_RETURN);
    return stroke;
  }
  const std::int16_t scan = platform::VkKeyScan(character);
  if (scan == -1) return stroke;
  const unsigned shift_state = (static_cast<std::uint16_t>(scan) >> 8) & 0xFF;
  switch (shift_state) {
    case 0:
      break;
    case 1:
      stroke.shift = true;
      break;
    case 6:
      stroke.ctrl = stroke.alt = true;
      break;
    case 7:
      stroke.shift = stroke.ctrl = stroke.alt = true;
      break;
    default:
      return stroke;
  }
  stroke.has_key = true;
  stroke.vk = static_cast<std::uint8_t>(scan & 0xFF);
  // With Caps Lock on, a letter keeps its case: its Shift is the other way round.
  const char c = static_cast<char>(character);
  const bool has_two_cases = platform::AnsiUpperChar(c) != platform::AnsiLowerChar(c);
  if (has_two_cases && !stroke.ctrl && (platform::GetKeyState(platform::VK_CAPITAL) & 1) != 0) {
    stroke.shift = !stroke.shift;
  }
  return stroke;
}

KeyStroke KeyStrokeOfKeyCode(KeyCode code) {
  KeyStroke stroke;
  const UnpackedKeyCode key = UnpackKeyCode(code);
  stroke.vk = static_cast<std::uint8_t>(key.vk & 0xFF);
  stroke.has_key = stroke.vk != 0;
  stroke.shift = (key.flags & kShiftFlag) != 0;
  stroke.ctrl = (key.flags & kCtrlFlag) != 0;
  stroke.alt = (key.flags & kAltFlag) != 0;
  return stroke;
}

// The Alt+NumPad entry of a character by its code: Alt, the four digits, Alt released.
void QueueAltCode(BatchBuilder& batch, std::uint8_t character) {
  char digits[8];
  std::snprintf(digits, sizeof digits, kAltCodeFormat, character);
  batch.Queue(WM_SYSKEYDOWN, VK_MENU);
  for (int i = 0; i < 4; ++i) {
    const unsigned vk = static_cast<unsigned>(platform::VK_NUMPAD0 + (digits[i] - '0'));
    batch.Queue(WM_SYSKEYDOWN, vk);
    batch.Queue(WM_SYSKEYUP, vk);
  }
  batch.QueueUp(VK_MENU);
}

void QueueStroke(BatchBuilder& batch, const KeyStroke& stroke) {
  if (stroke.ctrl) batch.QueueDown(VK_CONTROL);
  if (stroke.shift) batch.QueueDown(VK_SHIFT);
  if (stroke.alt) batch.Queue(stroke.ctrl ? WM_KEYDOWN : WM_SYSKEYDOWN, VK_MENU);
  if (stroke.has_key) {
    const bool system_key = stroke.alt && !stroke.ctrl;
    batch.Queue(system_key ? WM_SYSKEYDOWN : WM_KEYDOWN, stroke.vk);
    batch.Queue(system_key ? WM_SYSKEYUP : WM_KEYUP, stroke.vk);
  }
  if (stroke.alt) batch.QueueUp(VK_MENU);
  if (stroke.shift) batch.QueueUp(VK_SHIFT);
  if (stroke.ctrl) batch.QueueUp(VK_CONTROL);
}

// The keys the user pressed for the text's window while the program was busy with the
// trigger follow the text at once, in the order they were pressed and before anything the
// user types meanwhile: the fresh jammed key, then the key kept after the trigger's release
// with the modifiers held for it. Both come while the modifiers the user holds are still
// let go, and are typed once.
void QueueKeysPressedMeanwhile(BatchBuilder& batch) {
  QueueFreshJammedKey(batch);
  const KeyCode kept = hookState.pendingKey.exchange(0);
  if (kept != 0) QueueStroke(batch, KeyStrokeOfKeyCode(kept));
}

// An empty text types the paste keystroke Shift+Insert, once.
HookInt BuildPasteBatch(BatchBuilder& batch) {
  HookState& s = hookState;
  if (s.textPos != -1) return Finish();
  s.textPos = 0;
  TakeHeldModifiers();
  if (s.heldShift) batch.QueueUp(VK_SHIFT);
  if (s.heldAlt) batch.QueueUp(VK_MENU);
  if (s.heldCtrl) batch.QueueUp(VK_CONTROL);
  batch.QueueDown(VK_SHIFT);
  batch.QueueDown(platform::VK_INSERT);
  batch.QueueUp(platform::VK_INSERT);
  batch.QueueUp(VK_SHIFT);
  QueueKeysPressedMeanwhile(batch);
  if (s.repressShift) batch.QueueDown(VK_SHIFT);
  if (s.repressAlt) batch.QueueDown(VK_MENU);
  if (s.repressCtrl) batch.QueueDown(VK_CONTROL);
  s.textPos = kTextSize;
  return batch.Close();
}

HookInt EndOfText(BatchBuilder& batch) {
  HookState& s = hookState;
  if (s.endDone) return Finish();
  s.endDone = true;
  QueueKeysPressedMeanwhile(batch);
  if (s.repressCtrl) batch.QueueDown(VK_CONTROL);
  if (s.repressShift) batch.QueueDown(VK_SHIFT);
  if (s.repressAlt) batch.QueueDown(VK_MENU);
  if (batch.empty()) return Finish();
  s.textPos = kTextSize;
  return batch.Close();
}

}  // namespace

std::uint8_t ScanCodeOf(std::uint8_t vk) {
  return static_cast<std::uint8_t>(platform::MapVirtualKey(vk, platform::MAPVK_VK_TO_VSC) & 0xFF);
}

bool IsKeyUpMessage(HookUInt message) { return message == WM_KEYUP || message == WM_SYSKEYUP; }

HookInt BuildNextKeyBatch() {
  HookState& s = hookState;
  BatchBuilder batch;
  if (s.text[0] == 0) return BuildPasteBatch(batch);
  if (s.textPos == -1) {
    s.endDone = false;
    TakeHeldModifiers();
    if (s.heldAlt) batch.QueueUp(VK_MENU);
    if (s.heldShift) batch.QueueUp(VK_SHIFT);
    if (s.heldCtrl) batch.QueueUp(VK_CONTROL);
  }
  for (;;) {
    s.textPos = static_cast<HookInt>(s.textPos + 1);
    const int pos = s.textPos;
    if (pos >= kTextSize) return EndOfText(batch);
    const std::uint8_t character = s.text[static_cast<std::size_t>(pos)];
    if (character == kKeyCodeEscapeByte) {
      const std::uint8_t first = s.text[static_cast<std::size_t>(pos) + 1];
      const std::uint8_t second =
          pos + 2 < kTextSize ? s.text[static_cast<std::size_t>(pos) + 2] : 0;
      // An escape cut short (at the end of the text or of the buffer) types nothing, not even
      // the bytes of it that are there.
      if (first == 0 || second == 0) {
        if (first != 0) s.textPos = static_cast<HookInt>(pos + 1);
        continue;
      }
      s.textPos = static_cast<HookInt>(pos + 2);
      const auto code = static_cast<KeyCode>((first - 1) * 256 + (second - 1));
      QueueStroke(batch, KeyStrokeOfKeyCode(code));
      return batch.Close();
    }
    if (character == 0) return EndOfText(batch);
    if (character == kLineFeed) continue;
    const KeyStroke stroke = KeyStrokeOfCharacter(character);
    if (stroke.has_key) {
      QueueStroke(batch, stroke);
    } else {
      QueueAltCode(batch, character);
    }
    return batch.Close();
  }
}

}  // namespace hook_library
