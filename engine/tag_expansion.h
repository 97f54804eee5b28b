// Expanding the brace tags of a Text To Type, and the helpers around tags and bookmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/key_names.h"
#include "platform/edit_control.h"
#include "platform/streams.h"

namespace engine {

// Byte 1 starts a key escape; the two bytes after it are the code's bytes plus one.
constexpr char kKeyEscape = 1;

// What a {@DELETELINE} tag leaves in the expanded text until its line is removed.
constexpr std::string_view kDeletionMarker = "{@DELETELINE}";

// Expands every tag in place; the stream then holds the expanded text with one terminating
// zero byte, at position 0. A stream of fewer than 2 bytes is left unchanged. Bytes after
// the first zero byte are dropped.
void ExpandTags(platform::TMemoryStream& text);
// Expands the tag at text[position] (a '{') and moves position behind it; a non-tag gives
// "{" with position just behind the '{'. The tag ends at the end of text or at a zero byte,
// whichever comes first.
std::string ExpandTag(std::string_view text, std::size_t& position);
// The same over a zero-terminated buffer.
std::string ExpandTag(const char*& position);
// The destination receives the source (from its start) without the lines that hold the
// deletion marker, and a terminating zero byte.
void DeleteMarkedLines(const platform::TMemoryStream& source, platform::TMemoryStream& destination);
// Whether a key escape (byte 1) comes before the text's first zero byte.
bool HasKeyCodes(const platform::TMemoryStream& text);
// The three-byte key escape of a code; empty when a byte would be 0.
std::string EncodeKeyCode(KeyCode code);

// "{@BOOKMARK$1A}" for 26.
std::string BookmarkText(std::uint32_t number);
// Inserts the next bookmark at the caret and answers its number.
std::uint32_t InsertBookmark(platform::EditControl& control);
// Removes that bookmark and leaves the caret where it was; false (caret at the start of the
// text) when the control does not hold it.
bool GotoBookmark(platform::EditControl& control, std::uint32_t number);

// The first '{' before the zero byte, or nullptr.
const char* FindTagStart(const char* text);
// The '}' that closes the first brace, braces counted; nullptr when none.
const char* FindTagEnd(const char* text);

}  // namespace engine
