// The plug-in interface of link libraries: the callbacks a link library may export, looked up
// by exactly these names, with their C types. The main program includes this header to call
// them and every link library includes it to define them, so both sides agree on every type.
//
// Widths: keys, shift flags, mouse messages and results are 16-bit as in the original
// interface; window handles are whole (64 bits, never truncated); texts are zero-terminated
// Windows-1252. A link library reaches the main window through the platform's message
// functions (platform/messages.h) with the numbers of engine/main_window_messages.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/win_types.h"

namespace engine {

// The callbacks, in the order in which the main program looks them up.
enum class LinkCallback : std::uint8_t {
  kOnKeywordChange,
  kOnKeyDown,
  kOnKeyUp,
  kOnHotKeyUp,
  kOnOpenDictionary,
  kOnCloseDictionary,
  kOnTransferText,
  kOnJammedKeyDown,
  kOnJammedKeyUp,
  kOnMouseClicked,
  kOnTransferDone,
  kSetAutoReplaceOptions,
};
constexpr std::size_t kLinkCallbackCount = 12;
static_assert(static_cast<std::size_t>(LinkCallback::kSetAutoReplaceOptions) + 1 ==
              kLinkCallbackCount);

// The export names, indexed by LinkCallback.
constexpr std::array<std::string_view, kLinkCallbackCount> kLinkCallbackNames = {
    "QM_ONKEYWORDCHANGE",  "QM_ONKEYDOWN",         "QM_ONKEYUP",        "QM_ONHOTKEYUP",
    "QM_ONOPENDICTIONARY", "QM_ONCLOSEDICTIONARY", "QM_ONTRANSFERTEXT", "QM_ONJAMMEDKEYDOWN",
    "QM_ONJAMMEDKEYUP",    "QM_ONMOUSECLICKED",    "QM_ONTRANSFERDONE", "QM_SETAUTOREPLACEOPTIONS",
};

constexpr std::string_view LinkCallbackName(LinkCallback callback) {
  return kLinkCallbackNames[static_cast<std::size_t>(callback)];
}

// The callbacks' types. Key is the virtual-key code; Shift, Ctrl and Alt are 1 (pressed) or 0.
extern "C" {
typedef std::int16_t LinkOnKeywordChangeProc(platform::HWND window, const char* keyword);
typedef std::int16_t LinkOnKeyDownProc(std::uint16_t key, std::uint16_t shift, std::uint16_t ctrl,
                                       std::uint16_t alt);
typedef void LinkOnKeyUpProc(std::uint16_t key, std::uint16_t shift, std::uint16_t ctrl,
                             std::uint16_t alt);
typedef std::int16_t LinkOnHotKeyUpProc(platform::HWND window, std::uint16_t key,
                                        std::uint16_t shift, std::uint16_t ctrl, std::uint16_t alt);
typedef void LinkOnOpenDictionaryProc(const char* file_name, platform::HWND window);
typedef void LinkOnCloseDictionaryProc(const char* file_name, platform::HWND window);
typedef std::int16_t LinkOnTransferTextProc(platform::HWND window, const char* keyword,
                                            const char* text);
typedef std::int16_t LinkOnJammedKeyDownProc(std::uint16_t key, std::uint16_t shift,
                                             std::uint16_t ctrl, std::uint16_t alt);
typedef void LinkOnJammedKeyUpProc(std::uint16_t key, std::uint16_t shift, std::uint16_t ctrl,
                                   std::uint16_t alt);
// The mouse message, 0x201 to 0x209.
typedef void LinkOnMouseClickedProc(std::uint16_t message);
typedef void LinkOnTransferDoneProc();
// The AutoReplaceOptions byte, passed as a 16-bit value.
typedef void LinkSetAutoReplaceOptionsProc(std::uint16_t options);
}

// Each callback's type.
template <LinkCallback>
struct LinkCallbackType;
// clang-format off
template <> struct LinkCallbackType<LinkCallback::kOnKeywordChange> { using Type = LinkOnKeywordChangeProc; };
template <> struct LinkCallbackType<LinkCallback::kOnKeyDown> { using Type = LinkOnKeyDownProc; };
template <> struct LinkCallbackType<LinkCallback::kOnKeyUp> { using Type = LinkOnKeyUpProc; };
template <> struct LinkCallbackType<LinkCallback::kOnHotKeyUp> { using Type = LinkOnHotKeyUpProc; };
template <> struct LinkCallbackType<LinkCallback::kOnOpenDictionary> { using Type = LinkOnOpenDictionaryProc; };
template <> struct LinkCallbackType<LinkCallback::kOnCloseDictionary> { using Type = LinkOnCloseDictionaryProc; };
template <> struct LinkCallbackType<LinkCallback::kOnTransferText> { using Type = LinkOnTransferTextProc; };
template <> struct LinkCallbackType<LinkCallback::kOnJammedKeyDown> { using Type = LinkOnJammedKeyDownProc; };
template <> struct LinkCallbackType<LinkCallback::kOnJammedKeyUp> { using Type = LinkOnJammedKeyUpProc; };
template <> struct LinkCallbackType<LinkCallback::kOnMouseClicked> { using Type = LinkOnMouseClickedProc; };
template <> struct LinkCallbackType<LinkCallback::kOnTransferDone> { using Type = LinkOnTransferDoneProc; };
template <> struct LinkCallbackType<LinkCallback::kSetAutoReplaceOptions> { using Type = LinkSetAutoReplaceOptionsProc; };
// clang-format on

// The answers of QM_ONHOTKEYUP.
constexpr std::int16_t kHotKeyUpHandleItself = 0;
constexpr std::int16_t kHotKeyUpPasteIntoKeywordBox = 1;
constexpr std::int16_t kHotKeyUpTypeClipboard = 2;
constexpr std::int16_t kHotKeyUpHandledByLibrary = 3;

// The answers of QM_ONKEYWORDCHANGE and QM_ONTRANSFERTEXT.
constexpr std::int16_t kUseClipboardText = 1;
constexpr std::int16_t kUseClipboardTextAndTypeIt = 2;  // QM_ONKEYWORDCHANGE only

// Bits of AutoReplaceOptions (QM_SETAUTOREPLACEOPTIONS).
constexpr std::uint8_t kAutoReplace = 0x01;
constexpr std::uint8_t kAutoReplaceBeep = 0x02;
constexpr std::uint8_t kAutoReplaceHint = 0x04;
constexpr std::uint8_t kAutoComplete = 0x08;
constexpr std::uint8_t kAutoReplaceAlwaysShow = 0x10;

}  // namespace engine

// The exports as a link library defines them (each one optional). Declared here so that a
// definition with another type does not compile, and visible from a library built with hidden
// visibility.
extern "C" {
#define QM_LINK_EXPORT __attribute__((visibility("default")))
QM_LINK_EXPORT engine::LinkOnKeywordChangeProc QM_ONKEYWORDCHANGE;
QM_LINK_EXPORT engine::LinkOnKeyDownProc QM_ONKEYDOWN;
QM_LINK_EXPORT engine::LinkOnKeyUpProc QM_ONKEYUP;
QM_LINK_EXPORT engine::LinkOnHotKeyUpProc QM_ONHOTKEYUP;
QM_LINK_EXPORT engine::LinkOnOpenDictionaryProc QM_ONOPENDICTIONARY;
QM_LINK_EXPORT engine::LinkOnCloseDictionaryProc QM_ONCLOSEDICTIONARY;
QM_LINK_EXPORT engine::LinkOnTransferTextProc QM_ONTRANSFERTEXT;
QM_LINK_EXPORT engine::LinkOnJammedKeyDownProc QM_ONJAMMEDKEYDOWN;
QM_LINK_EXPORT engine::LinkOnJammedKeyUpProc QM_ONJAMMEDKEYUP;
QM_LINK_EXPORT engine::LinkOnMouseClickedProc QM_ONMOUSECLICKED;
QM_LINK_EXPORT engine::LinkOnTransferDoneProc QM_ONTRANSFERDONE;
QM_LINK_EXPORT engine::LinkSetAutoReplaceOptionsProc QM_SETAUTOREPLACEOPTIONS;
#undef QM_LINK_EXPORT
}
