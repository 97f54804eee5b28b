#include "app/input_fields/input_tag.h"

#include "engine/tag_expansion.h"
#include "engine/utilities.h"

namespace app {
namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string InputTagSearchCopy(std::string_view text) {
  std::string copy(text);
  for (char& c : copy) c = AsciiUpper(c);
  return copy;
}

std::optional<InputTagSpan> FindInputTag(const std::string& search_copy, std::size_t from) {
  while (from <= search_copy.size()) {
    const std::size_t p = search_copy.find(kInputTagWord, from);
    if (p == std::string::npos) return std::nullopt;
    if (const char* q = engine::FindTagEnd(search_copy.c_str() + p)) {
      return InputTagSpan{p, static_cast<std::size_t>(q - search_copy.c_str())};
    }
    from = p + kInputTagWord.size();
  }
  return std::nullopt;
}

InputTagHeader ParseInputTag(std::string_view tag_text, std::size_t word_length) {
  const std::string_view text = tag_text.substr(0, engine::kMaxStringLength);
  const std::size_t length = text.size();
  // Positions count from 1, as the tag's reader has always counted them.
  const auto at = [&](std::size_t k) { return k >= 1 && k <= length ? text[k - 1] : '\0'; };

  InputTagHeader header;
  std::size_t k = word_length + 1;
  if (at(k) == '(') {
    std::string name;
    for (++k; k < length && at(k) != '\r' && at(k) != ')' && at(k) != '}'; ++k) name += at(k);
    header.variable = "{" + engine::TrimBlanks(name) + "}";
  }
  if (at(k) == ')') ++k;
  std::string prompt;
  for (; k < length && at(k) != '\r'; ++k) prompt += at(k);
  header.prompt = engine::TrimBlanks(prompt);
  return header;
}

bool IsSameInputTag(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

}  // namespace app
