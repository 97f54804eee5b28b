// CF_TEXT at the edge of the X selections. Our side: Windows-1252 bytes, CR LF line ends,
// a closing zero byte. X's side: UTF-8 (UTF8_STRING) or Latin-1 (STRING), LF line ends.
#pragma once

#include <string>
#include <string_view>

namespace platform::x11 {

// The text of a CF_TEXT block (up to its first zero byte) for another X client.
std::string ClipboardTextToUtf8(std::string_view block);
// The same as Latin-1; characters Latin-1 lacks become '?'.
std::string ClipboardTextToLatin1(std::string_view block);
// A CF_TEXT block from another client's text; characters Windows-1252 lacks become '?'.
std::string ClipboardTextFromUtf8(std::string_view utf8);
std::string ClipboardTextFromLatin1(std::string_view latin1);

}  // namespace platform::x11
