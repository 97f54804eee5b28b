#include "platform/x11/x11_keysyms.h"

// The publishing and technical keysyms (quotation marks, dashes, the florin) are not
// declared by default.
#define XK_PUBLISHING
#define XK_TECHNICAL
#include <X11/keysym.h>

#include "platform/text_encoding.h"

namespace platform::x11 {
namespace {

constexpr KeySym kUnicodeKeysymBase = 0x1000000;

struct LegacyKeysym {
  char32_t code_point;
  KeySym keysym;
};

// The characters of Windows-1252 beyond Latin-1 that have a keysym of their own.
constexpr LegacyKeysym kLegacyKeysyms[] = {
    {0x20AC, XK_EuroSign},
    {0x201A, XK_singlelowquotemark},
    {0x0192, XK_function},
    {0x201E, XK_doublelowquotemark},
    {0x2026, XK_ellipsis},
    {0x2020, XK_dagger},
    {0x2021, XK_doubledagger},
    {0x2030, XK_permille},
    {0x0160, XK_Scaron},
    {0x0152, XK_OE},
    {0x017D, XK_Zcaron},
    {0x2018, XK_leftsinglequotemark},
    {0x2019, XK_rightsinglequotemark},
    {0x201C, XK_leftdoublequotemark},
    {0x201D, XK_rightdoublequotemark},
    {0x2022, XK_enfilledcircbullet},
    {0x2013, XK_endash},
    {0x2014, XK_emdash},
    {0x2122, XK_trademark},
    {0x0161, XK_scaron},
    {0x0153, XK_oe},
    {0x017E, XK_zcaron},
    {0x0178, XK_Ydiaeresis},
};

struct FunctionKey {
  KeySym keysym;
  std::uint8_t vk;
};

// Keys that type no character, by the virtual keys Windows gives them. The first keysym of
// a virtual key is the one it is typed with.
constexpr FunctionKey kFunctionKeys[] = {
    {XK_BackSpace, 0x08},    {XK_Tab, 0x09},         {XK_ISO_Left_Tab, 0x09},
    {XK_Clear, 0x0C},        {XK_Return, 0x0D},      {XK_KP_Enter, 0x0D},
    {XK_Shift_L, 0x10},      {XK_Shift_R, 0x10},     {XK_Control_L, 0x11},
    {XK_Control_R, 0x11},    {XK_Alt_L, 0x12},       {XK_Alt_R, 0x12},
    {XK_Meta_L, 0x12},       {XK_Meta_R, 0x12},      {XK_ISO_Level3_Shift, 0x12},
    {XK_Pause, 0x13},        {XK_Caps_Lock, 0x14},   {XK_Escape, 0x1B},
    {XK_Prior, 0x21},        {XK_KP_Prior, 0x21},    {XK_Next, 0x22},
    {XK_KP_Next, 0x22},      {XK_End, 0x23},         {XK_KP_End, 0x23},
    {XK_Home, 0x24},         {XK_KP_Home, 0x24},     {XK_Left, 0x25},
    {XK_KP_Left, 0x25},      {XK_Up, 0x26},          {XK_KP_Up, 0x26},
    {XK_Right, 0x27},        {XK_KP_Right, 0x27},    {XK_Down, 0x28},
    {XK_KP_Down, 0x28},      {XK_Select, 0x29},      {XK_Execute, 0x2B},
    {XK_Print, 0x2C},        {XK_Insert, 0x2D},      {XK_KP_Insert, 0x2D},
    {XK_Delete, 0x2E},       {XK_KP_Delete, 0x2E},   {XK_Help, 0x2F},
    {XK_Super_L, 0x5B},      {XK_Super_R, 0x5C},     {XK_Menu, 0x5D},
    {XK_KP_0, 0x60},         {XK_KP_1, 0x61},        {XK_KP_2, 0x62},
    {XK_KP_3, 0x63},         {XK_KP_4, 0x64},        {XK_KP_5, 0x65},
    {XK_KP_6, 0x66},         {XK_KP_7, 0x67},        {XK_KP_8, 0x68},
    {XK_KP_9, 0x69},         {XK_KP_Multiply, 0x6A}, {XK_KP_Add, 0x6B},
    {XK_KP_Separator, 0x6C}, {XK_KP_Subtract, 0x6D}, {XK_KP_Decimal, 0x6E},
    {XK_KP_Divide, 0x6F},    {XK_Num_Lock, 0x90},    {XK_Scroll_Lock, 0x91},
};

}  // namespace

KeySym KeysymOfCharacter(std::uint8_t character) {
  const char32_t code_point = Cp1252ToUnicode(character);
  if (code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0)) return kNoSymbol;
  if (code_point <= 0xFF) return code_point;
  return kUnicodeKeysymBase + code_point;
}

KeySym LegacyKeysymOfCharacter(std::uint8_t character) {
  const char32_t code_point = Cp1252ToUnicode(character);
  for (const LegacyKeysym& legacy : kLegacyKeysyms) {
    if (legacy.code_point == code_point) return legacy.keysym;
  }
  return kNoSymbol;
}

std::optional<std::uint8_t> CharacterOfKeysym(KeySym keysym) {
  char32_t code_point = 0;
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
    code_point = static_cast<char32_t>(keysym);
  } else if (keysym > kUnicodeKeysymBase && keysym <= kUnicodeKeysymBase + 0x10FFFF) {
    code_point = static_cast<char32_t>(keysym - kUnicodeKeysymBase);
  } else {
    for (const LegacyKeysym& legacy : kLegacyKeysyms) {
      if (legacy.keysym == keysym) code_point = legacy.code_point;
    }
  }
  if (code_point < 0x20) return std::nullopt;
  return UnicodeToCp1252(code_point);
}

std::optional<std::uint8_t> VirtualKeyOfFunctionKeysym(KeySym keysym) {
  if (keysym >= XK_F1 && keysym <= XK_F24)
    return static_cast<std::uint8_t>(0x70 + (keysym - XK_F1));
  for (const FunctionKey& key : kFunctionKeys) {
    if (key.keysym == keysym) return key.vk;
  }
  return std::nullopt;
}

KeySym FunctionKeysymOfVirtualKey(std::uint8_t vk) {
  if (vk >= 0x70 && vk <= 0x87) return XK_F1 + (vk - 0x70);
  for (const FunctionKey& key : kFunctionKeys) {
    if (key.vk == vk) return key.keysym;
  }
  return kNoSymbol;
}

}  // namespace platform::x11
