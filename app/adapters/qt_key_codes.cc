/*
 * Translates keys both ways by trying the same families in turn: number pad, named keys, function
 * keys, letters and digits, and last the keyboard layout. Towards the system, the event's keypad
 * flag picks out the pad; on the way back the virtual key does, and the flag is put on the
 * sequence. The tables give several Qt keys one virtual key, so a round trip can end on another Qt
 * key. Inside, 0 stands for no key in both directions.
 */
#include "app/adapters/qt_key_codes.h"

#include <QKeyEvent>
#include <array>

#include "platform/keyboard_layout.h"

namespace app {
namespace {

struct NamedKey {
  int qt_key;
  std::uint8_t vk;
};

// Keys that type no character, with the codes the system gives them. The first entry of a
// virtual key is the one a menu shortcut shows.
constexpr std::array<NamedKey, 33> kNamedKeys = {{
    {Qt::Key_Backspace, 0x08},  {Qt::Key_Tab, 0x09},      {Qt::Key_Backtab, 0x09},
    {Qt::Key_Clear, 0x0C},      {Qt::Key_Return, 0x0D},   {Qt::Key_Enter, 0x0D},
    {Qt::Key_Shift, 0x10},      {Qt::Key_Control, 0x11},  {Qt::Key_Alt, 0x12},
    {Qt::Key_Pause, 0x13},      {Qt::Key_CapsLock, 0x14}, {Qt::Key_Escape, 0x1B},
    {Qt::Key_Space, 0x20},      {Qt::Key_PageUp, 0x21},   {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},        {Qt::Key_Home, 0x24},     {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},         {Qt::Key_Right, 0x27},    {Qt::Key_Down, 0x28},
    {Qt::Key_Select, 0x29},     {Qt::Key_Printer, 0x2A},  {Qt::Key_Execute, 0x2B},
    {Qt::Key_Print, 0x2C},      {Qt::Key_SysReq, 0x2C},   {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},     {Qt::Key_Help, 0x2F},     {Qt::Key_NumLock, 0x90},
    {Qt::Key_ScrollLock, 0x91}, {Qt::Key_Menu, 0x5D},     {Qt::Key_AltGr, 0x12},
}};

// The number pad's keys while Num Lock is on.
constexpr std::array<NamedKey, 6> kKeypadSymbols = {{
    {Qt::Key_Asterisk, 0x6A},
    {Qt::Key_Plus, 0x6B},
    {Qt::Key_Minus, 0x6D},
    {Qt::Key_Period, 0x6E},
    {Qt::Key_Comma, 0x6E},
    {Qt::Key_Slash, 0x6F},
}};

constexpr std::uint8_t kVkNumpad0 = 0x60;
constexpr std::uint8_t kVkF1 = 0x70;
constexpr int kFunctionKeys = 24;

// The first match wins; 0 means the table lacks the key, which works because no entry has the code
// 0.
template <std::size_t N>
std::uint8_t FindVk(const std::array<NamedKey, N>& table, int qt_key) {
  for (const NamedKey& entry : table) {
    if (entry.qt_key == qt_key) return entry.vk;
  }
  return 0;
}

// Where entries share a code the earlier one is returned, so the order of the table matters: 0x09
// gives Key_Tab rather than Key_Backtab, and 0x0D gives Key_Return.
template <std::size_t N>
int FindQtKey(const std::array<NamedKey, N>& table, std::uint8_t vk) {
  for (const NamedKey& entry : table) {
    if (entry.vk == vk) return entry.qt_key;
  }
  return 0;
}

std::uint8_t VirtualKeyOfQtKey(int key, bool keypad) {
  if (keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
      // Pad 7 becomes 0x60 + 7 = 0x67, while the 7 of the main row becomes 0x37 further down.
      return static_cast<std::uint8_t>(kVkNumpad0 + (key - Qt::Key_0));
    }
    // A pad key missing here goes on to the named keys: Enter gives 0x0D, and End, which the pad
    // sends with Num Lock off, gives 0x23.
    if (const std::uint8_t vk = FindVk(kKeypadSymbols, key)) return vk;
  }
  if (const std::uint8_t vk = FindVk(kNamedKeys, key)) return vk;
  if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys) {
    // F5 becomes 0x70 + 4 = 0x74.
    return static_cast<std::uint8_t>(kVkF1 + (key - Qt::Key_F1));
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
    // Qt numbers these keys by their ASCII capitals and digits, which are also their virtual-key
    // codes.
    return static_cast<std::uint8_t>(key);
  }
  // A symbol (Qt names these keys by the Latin-1 character they type): the key of the layout
  // that types it.
  if (key > 0x20 && key <= 0xFF) {
    const std::int16_t scan = platform::VkKeyScan(static_cast<std::uint8_t>(key));
    // The high byte of the scan is the shift state the character needs; it is dropped because
    // KeyCodeOfEvent takes the modifiers from the event itself.
    if (scan != -1) return static_cast<std::uint8_t>(scan & 0xFF);
  }
  return 0;
}

}  // namespace

std::uint8_t VirtualKeyOfEvent(const QKeyEvent& event) {
  return VirtualKeyOfQtKey(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
}

engine::KeyCode KeyCodeOfEvent(const QKeyEvent& event) {
  const std::uint8_t vk = VirtualKeyOfEvent(event);
  // Without this return, a key with no code would yield bare modifier bits, a nonzero code that
  // names no key.
  if (vk == 0) return 0;
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  engine::KeyCode code = vk;
  if (modifiers.testFlag(Qt::ShiftModifier)) code |= engine::kShiftBit;
  if (modifiers.testFlag(Qt::ControlModifier)) code |= engine::kCtrlBit;
  if (modifiers.testFlag(Qt::AltModifier)) code |= engine::kAltBit;
  return code;
}

QKeySequence KeySequenceOfCode(engine::KeyCode code) {
  const auto vk = static_cast<std::uint8_t>(code & 0xFF);
  if (vk == 0) return {};
  Qt::KeyboardModifiers modifiers;
  if ((code & engine::kShiftBit) != 0) modifiers |= Qt::ShiftModifier;
  if ((code & engine::kCtrlBit) != 0) modifiers |= Qt::ControlModifier;
  if ((code & engine::kAltBit) != 0) modifiers |= Qt::AltModifier;

  int key = 0;
  if (vk >= kVkNumpad0 && vk <= kVkNumpad0 + 9) {
    key = Qt::Key_0 + (vk - kVkNumpad0);
    // The flag tells the pad's key from the main row's, since both have the same Qt::Key.
    modifiers |= Qt::KeypadModifier;
  } else if (const int symbol = FindQtKey(kKeypadSymbols, vk)) {
    key = symbol;
    modifiers |= Qt::KeypadModifier;
  } else if (const int named = FindQtKey(kNamedKeys, vk)) {
    key = named;
  } else if (vk >= kVkF1 && vk < kVkF1 + kFunctionKeys) {
    key = Qt::Key_F1 + (vk - kVkF1);
  } else if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    key = vk;
  } else {
    // Another key of the layout: Qt names it by the character it types.
    const platform::UINT character = platform::MapVirtualKey(vk, platform::MAPVK_VK_TO_CHAR);
    // Only characters of the Latin-1 range are taken as Qt keys; otherwise key stays 0 and the
    // sequence is empty, even if the code has modifier bits.
    if (character > 0x20 && character <= 0xFF) key = static_cast<int>(character);
  }
  if (key == 0) return {};
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

}  // namespace app
