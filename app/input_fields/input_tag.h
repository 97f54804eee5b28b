// Finding input tags ({@INPUT...} and {@INPUTDATE...}) in a text and reading a tag's variable
// and prompt.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace app {

constexpr std::string_view kInputTagWord = "{@INPUT";
constexpr std::string_view kInputDateTagWord = "{@INPUTDATE";

// The text with the ASCII letters a-z in capitals, as the tag search sees it; offsets into it
// are offsets into the text.
std::string InputTagSearchCopy(std::string_view text);

// Where a complete input tag lies: its "{" and the "}" that balances it.
struct InputTagSpan {
  std::size_t start = 0;
  std::size_t end = 0;  // the closing brace
  std::size_t Length() const { return end - start + 1; }
};

// The first complete input tag at or after from in a search copy. An "{@INPUT" whose brace
// is never balanced is stepped over and stays plain text.
std::optional<InputTagSpan> FindInputTag(const std::string& search_copy, std::size_t from);

// What a tag's first line says: the variable its answer fills ("{NAME}", empty without a
// name in parentheses) and the prompt (blanks trimmed; pick-list options still in it).
struct InputTagHeader {
  std::string variable;
  std::string prompt;
};
// word_length: 7 for "{@INPUT", 11 for "{@INPUTDATE". Only the first 255 characters of the
// tag count; the tag's last character (its closing brace) is never part of the prompt.
InputTagHeader ParseInputTag(std::string_view tag_text, std::size_t word_length);

// Whether two tag texts are the same tag: equal length, equal but for the case of ASCII
// letters.
bool IsSameInputTag(std::string_view a, std::string_view b);

}  // namespace app
