// Conversion between the system's Windows-1252 bytes and UTF-8, used only at the edges:
// widgets, the clipboard of the desktop, keysyms and file names shown to the user.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of a Windows-1252 byte. The five bytes that code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same number.
char32_t Cp1252ToUnicode(std::uint8_t byte);
// The Windows-1252 byte of a code point, or nothing when the code page lacks it.
std::optional<std::uint8_t> UnicodeToCp1252(char32_t code_point);

std::string Cp1252ToUtf8(std::string_view bytes);
// Characters the code page lacks (and invalid UTF-8) become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace platform
