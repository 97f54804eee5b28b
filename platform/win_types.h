// Basic types and constants of the desktop the system was designed for, with the same
// numbering, since virtual-key codes, message numbers and modal results are stored in files
// and passed between the program and its plug-ins.
#pragma once

#include <cstdint>

namespace platform {

// An opaque window handle. Never truncated: foreign windows and our own windows share this
// space (our own carry kOwnWindowTag).
using HWND = std::uint64_t;
using WPARAM = std::uint64_t;
using LPARAM = std::int64_t;
using LRESULT = std::int64_t;
using UINT = std::uint32_t;

constexpr HWND kNoWindow = 0;

constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_USER = 0x0400;

// MessageBeep / MessageBox types.
constexpr UINT MB_OK = 0x00;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONASTERISK = 0x40;

// Clipboard formats.
constexpr UINT CF_TEXT = 1;

// MapVirtualKey translation types.
constexpr UINT MAPVK_VK_TO_VSC = 0;
constexpr UINT MAPVK_VK_TO_CHAR = 2;

// File attribute bits.
constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;

}  // namespace platform
