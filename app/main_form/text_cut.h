// Where a text too long for the box or the hook library's buffer may be cut: never inside a
// CR LF pair, a key escape of an expanded text or a brace tag of a text still to be expanded,
// so that what is typed ends with whole lines, keys and tags.
#pragma once

#include <cstddef>
#include <string_view>

namespace app {

// The length of the longest beginning of an expanded text (key escapes of three bytes) that
// takes at most capacity bytes.
std::size_t FittingLengthOfExpandedText(std::string_view text, std::size_t capacity);
// The same for a text with its tags, as the Text To Type holds it.
std::size_t FittingLengthOfTaggedText(std::string_view text, std::size_t capacity);

}  // namespace app
