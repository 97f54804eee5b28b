// Expanding the brace tags of a Text To Type, and the helpers around tags and bookmarks.
#pragma once

#include <cstdint>
#include <string>

#include "engine/key_names.h"
#include "platform/edit_control.h"
#include "platform/streams.h"

namespace engine {

// Expands every tag in place; the stream then holds the expanded text with one terminating
// zero byte, at position 0. A stream of fewer than 2 bytes is left unchanged.
void ExpandTags(platform::TMemoryStream& text);
// Expands the tag at position (a '{' in a zero-terminated buffer) and moves position behind
// it; a non-tag gives "{" with position just behind the '{'.
std::string ExpandTag(const char*& position);
void DeleteMarkedLines(platform::TMemoryStream& source, platform::TMemoryStream& destination);
bool HasKeyCodes(platform::TMemoryStream& text);
// The three-byte key escape of a code; empty when a byte would be 0.
std::string EncodeKeyCode(KeyCode code);

std::uint32_t InsertBookmark(platform::EditControl& control);
bool GotoBookmark(platform::EditControl& control, std::uint32_t number);

// The first '{' before the zero byte, or nullptr.
const char* FindTagStart(const char* text);
// The '}' that closes the first brace, braces counted; nullptr when none.
const char* FindTagEnd(const char* text);

}  // namespace engine
