// All variables of the hook library: one instance, HookState, in the library, shared by the
// hook procedures (which run on whichever thread feeds the desktop's hook chains) and the
// exports (the main program's thread). The fields both sides touch are atomic; the text and
// its batches belong to the typing engine alone.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "dll32/build_widths.h"
#include "dll32/hook_messages.h"
#include "platform/hooks.h"

namespace hook_library {

constexpr int kBatchSize = 64;

// One entry of a key-event batch; message 0 ends the batch.
struct KeyEvent {
  HookUInt message = 0;
  std::uint8_t vk = 0;
};

struct HookState {
  std::atomic<std::uint64_t> instance{0};
  std::atomic<platform::HWND> mainWindow{0};
  std::atomic<platform::HWND> mainOwner{0};  // QM32DLL
  std::atomic<bool> initialised{false};
  std::atomic<bool> filterOn{false};
  std::atomic<platform::HHOOK> keyboardHook{0};
  std::atomic<platform::HHOOK> messageHook{0};
  std::atomic<std::int8_t> state{0};
  std::atomic<std::uint16_t> triggerVk{0};
  std::atomic<ShiftFlags> triggerFlags{0};
  std::atomic<KeyCode> jammedKey{0};
  std::atomic<std::uint32_t> jamTime{0};
  std::atomic<KeyCode> pendingKey{0};  // with the modifiers held for it
  std::atomic<platform::HWND> callingWindow{0};
  std::atomic<Coordinate> caretX{0};
  std::atomic<Coordinate> caretY{0};
  std::atomic<std::uint32_t> keyCountAll{0};
  std::atomic<std::uint32_t> keyCountTyping{0};
  std::atomic<std::uint8_t> hotKey{0x5C};

  // Typing.
  std::atomic<std::int8_t> afterState{FSM_LISTEN};
  std::atomic<platform::HWND> targetWindow{0};
  std::atomic<bool> waitingForFocus{false};  // QM32DLL
  std::atomic<bool> playing{false};
  std::atomic<platform::HHOOK> playbackHook{0};
  std::atomic<bool> cbtOn{false};  // QM16DLL
  std::atomic<platform::HHOOK> cbtHook{0};
  std::atomic<std::uint32_t> delay{0};
  std::atomic<bool> skipped{false};
  // The last event handed to the system while typing, and whether the key state machine has
  // seen it come through; typing has drained once it has, or after a time limit.
  std::atomic<std::uint8_t> lastVk{0};
  std::atomic<bool> lastWasDown{false};
  std::atomic<bool> lastSeen{true};
  std::atomic<std::uint32_t> drainStart{0};

  // The typing engine's own.
  std::array<std::uint8_t, kTextSize + 1> text{};  // the last byte is the guard, always 0
  HookInt textPos = -1;
  std::array<KeyEvent, kBatchSize> batch{};
  HookInt eventIndex = 0;
  // Modifiers down in the target's view when typing began: released first.
  bool heldShift = false;
  bool heldCtrl = false;
  bool heldAlt = false;
  // Of those, the ones the user still held on the keyboard: pressed again after the text.
  bool repressShift = false;
  bool repressCtrl = false;
  bool repressAlt = false;
  bool endDone = false;
  bool entryHandedOver = false;  // the journal has served the current batch entry
};

extern HookState hookState;

}  // namespace hook_library
