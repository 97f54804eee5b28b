#include "app/main_form/text_cut.h"

#include "engine/tag_expansion.h"

namespace app {
namespace {

bool IsLineEnd(std::string_view text, std::size_t at) {
  return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
}

// Adds whole units while they fit; a unit's length is what unit_length answers at its start.
template <typename UnitLength>
std::size_t FittingLength(std::string_view text, std::size_t capacity, UnitLength unit_length) {
  if (text.size() <= capacity) return text.size();
  std::size_t length = 0;
  while (length < text.size()) {
    const std::size_t unit = unit_length(length);
    if (length + unit > capacity) break;
    length += unit;
  }
  return length;
}

}  // namespace

std::size_t FittingLengthOfExpandedText(std::string_view text, std::size_t capacity) {
  return FittingLength(text, capacity, [text](std::size_t at) -> std::size_t {
    // A key escape is its marker and two bytes that are not zero, as the typing engine reads it.
    if (text[at] == engine::kKeyEscape && at + 2 < text.size() && text[at + 1] != '\0' &&
        text[at + 2] != '\0') {
      return 3;
    }
    return IsLineEnd(text, at) ? 2 : 1;
  });
}

std::size_t FittingLengthOfTaggedText(std::string_view text, std::size_t capacity) {
  return FittingLength(text, capacity, [text](std::size_t at) -> std::size_t {
    // A tag's text is at most 255 characters; a longer run is no tag.
    constexpr std::size_t kLongestTag = 255 + 2;
    if (text[at] == '{') {
      const std::size_t end = text.find('}', at);
      if (end != std::string_view::npos && end - at + 1 <= kLongestTag) return end - at + 1;
    }
    return IsLineEnd(text, at) ? 2 : 1;
  });
}

}  // namespace app
