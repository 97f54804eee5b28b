// The US keyboard layout as a table: the layout of the simulated desktop, and what the real
// desktop falls back on for a key its own keymap does not describe.
#include <array>

#include "platform/keyboard_layout.h"

namespace platform {
namespace {

struct KeyRow {
  std::uint8_t vk;
  char plain;
  char shifted;
  std::uint8_t scan;
};

// The keys that type characters, with the scan codes of a PC keyboard.
constexpr KeyRow kCharacterKeys[] = {
    {0x20, ' ', 0, 0x39},    {0x30, '0', ')', 0x0B},  {0x31, '1', '!', 0x02},
    {0x32, '2', '@', 0x03},  {0x33, '3', '#', 0x04},  {0x34, '4', '$', 0x05},
    {0x35, '5', '%', 0x06},  {0x36, '6', '^', 0x07},  {0x37, '7', '&', 0x08},
    {0x38, '8', '*', 0x09},  {0x39, '9', '(', 0x0A},  {0xBA, ';', ':', 0x27},
    {0xBB, '=', '+', 0x0D},  {0xBC, ',', '<', 0x33},  {0xBD, '-', '_', 0x0C},
    {0xBE, '.', '>', 0x34},  {0xBF, '/', '?', 0x35},  {0xC0, '`', '~', 0x29},
    {0xDB, '[', '{', 0x1A},  {0xDC, '\\', '|', 0x2B}, {0xDD, ']', '}', 0x1B},
    {0xDE, '\'', '"', 0x28},
};

// Scan codes of the letter keys A..Z.
constexpr std::array<std::uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

struct OtherKey {
  std::uint8_t vk;
  char character;  // what MapVirtualKey reports, 0 for none
  std::uint8_t scan;
};

constexpr OtherKey kOtherKeys[] = {
    {0x08, 8, 0x0E},   {0x09, 9, 0x0F},   {0x0D, 13, 0x1C},  {0x10, 0, 0x2A},   {0x11, 0, 0x1D},
    {0x12, 0, 0x38},   {0x13, 0, 0x45},   {0x14, 0, 0x3A},   {0x1B, 27, 0x01},  {0x21, 0, 0x49},
    {0x22, 0, 0x51},   {0x23, 0, 0x4F},   {0x24, 0, 0x47},   {0x25, 0, 0x4B},   {0x26, 0, 0x48},
    {0x27, 0, 0x4D},   {0x28, 0, 0x50},   {0x2C, 0, 0x37},   {0x2D, 0, 0x52},   {0x2E, 0, 0x53},
    {0x60, '0', 0x52}, {0x61, '1', 0x4F}, {0x62, '2', 0x50}, {0x63, '3', 0x51}, {0x64, '4', 0x4B},
    {0x65, '5', 0x4C}, {0x66, '6', 0x4D}, {0x67, '7', 0x47}, {0x68, '8', 0x48}, {0x69, '9', 0x49},
    {0x6A, '*', 0x37}, {0x6B, '+', 0x4E}, {0x6D, '-', 0x4A}, {0x6E, '.', 0x53}, {0x6F, '/', 0x35},
    {0x90, 0, 0x45},   {0x91, 0, 0x46},
};

class UsLayout : public KeyboardLayout {
 public:
  std::int16_t VkKeyScan(std::uint8_t c) const override {
    if (c >= 'a' && c <= 'z') return static_cast<std::int16_t>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<std::int16_t>(0x100 | c);
    for (const KeyRow& row : kCharacterKeys) {
      if (static_cast<std::uint8_t>(row.plain) == c) return row.vk;
      if (row.shifted != 0 && static_cast<std::uint8_t>(row.shifted) == c) {
        return static_cast<std::int16_t>(0x100 | row.vk);
      }
    }
    switch (c) {
      case 8:
        return 0x08;
      case 9:
        return 0x09;
      case 13:
        return 0x0D;
      case 10:
        return 0x20D;  // Ctrl+Enter
      case 27:
        return 0x2DB;  // Ctrl+[
      case 28:
        return 0x2DC;
      case 29:
        return 0x2DD;
      default:
        break;
    }
    if (c >= 1 && c <= 26) return static_cast<std::int16_t>(0x200 | (c - 1 + 'A'));
    return -1;
  }

  UINT MapVirtualKey(UINT code, UINT map_type) const override {
    if (code >= 'A' && code <= 'Z') {
      return map_type == MAPVK_VK_TO_CHAR ? code : kLetterScan[code - 'A'];
    }
    for (const KeyRow& row : kCharacterKeys) {
      if (row.vk == code) {
        return map_type == MAPVK_VK_TO_CHAR ? static_cast<std::uint8_t>(row.plain) : row.scan;
      }
    }
    for (const OtherKey& key : kOtherKeys) {
      if (key.vk == code) {
        return map_type == MAPVK_VK_TO_CHAR ? static_cast<std::uint8_t>(key.character) : key.scan;
      }
    }
    if (map_type == MAPVK_VK_TO_VSC && code >= 0x70 && code <= 0x79) return 0x3B + (code - 0x70);
    return 0;
  }
};

}  // namespace

const KeyboardLayout& UsKeyboardLayout() {
  static const UsLayout layout;
  return layout;
}

}  // namespace platform
