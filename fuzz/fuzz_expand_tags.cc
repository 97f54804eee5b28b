// Tag expansion and key names over arbitrary bytes: nothing may read outside the input,
// and the expanded text must end with exactly one zero byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/key_names.h"
#include "engine/tag_expansion.h"
#include "platform/streams.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckExpandTags(std::string_view input) {
  // The stream holds exactly the input: no zero byte is added, so a scan past its end is
  // caught by the address sanitizer.
  platform::TMemoryStream stream(input);
  engine::ExpandTags(stream);
  const std::string out = stream.Bytes();
  if (input.size() < 2) {
    Require(out == input);
    return;
  }
  Require(!out.empty() && out.find('\0') == out.size() - 1);
  Require(stream.Position() == 0);
  engine::HasKeyCodes(stream);
  // Expanding again only meets what the first expansion left: still one zero byte.
  engine::ExpandTags(stream);
  const std::string again = stream.Bytes();
  Require(!again.empty() && again.find('\0') == again.size() - 1);
}

void CheckExpandTagAtEveryBrace(std::string_view input) {
  const std::vector<char> exact(input.begin(), input.end());
  const std::string_view text(exact.data(), exact.size());
  for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
    std::size_t position = at;
    engine::ExpandTag(text, position);
    Require(position > at && position <= text.size());
  }
}

void CheckTagSearch(std::string_view input) {
  const std::string terminated(input);  // c_str() ends it with a zero byte
  const char* start = engine::FindTagStart(terminated.c_str());
  const char* end = engine::FindTagEnd(start != nullptr ? start : terminated.c_str());
  if (end != nullptr) Require(*end == '}' && end < terminated.c_str() + terminated.size());
}

void CheckKeyName(std::string_view input) {
  const engine::KeyCode code = engine::ParseKeyName(input);
  const std::string text = engine::KeyCodeToText(code);
  // A code's text names a key that is shown with the same text again.
  if (!engine::KeyCodeToText(static_cast<engine::KeyCode>(code & 0xFF)).empty()) {
    Require(engine::KeyCodeToText(engine::ParseKeyName(text)) == text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckExpandTags(input);
  CheckExpandTagAtEveryBrace(input);
  CheckTagSearch(input);
  CheckKeyName(input);
  return 0;
}
