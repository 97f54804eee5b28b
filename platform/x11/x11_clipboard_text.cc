#include "platform/x11/x11_clipboard_text.h"

#include "platform/text_encoding.h"

namespace platform::x11 {
namespace {

std::string_view TextOfBlock(std::string_view block) { return block.substr(0, block.find('\0')); }

// CR LF becomes LF; a lone CR stays.
std::string ToLf(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    result += text[i];
  }
  return result;
}

// A LF without its CR gets one; the block ends with a zero byte.
std::string ToCrLfBlock(std::string_view text) {
  std::string result;
  result.reserve(text.size() + text.size() / 16 + 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\0') break;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) result += '\r';
    result += text[i];
  }
  result += '\0';
  return result;
}

}  // namespace

std::string ClipboardTextToUtf8(std::string_view block) {
  return Cp1252ToUtf8(ToLf(TextOfBlock(block)));
}

std::string ClipboardTextToLatin1(std::string_view block) {
  std::string latin1;
  for (const char c : ToLf(TextOfBlock(block))) {
    const char32_t code_point = Cp1252ToUnicode(static_cast<std::uint8_t>(c));
    latin1 += code_point <= 0xFF ? static_cast<char>(code_point) : '?';
  }
  return latin1;
}

std::string ClipboardTextFromUtf8(std::string_view utf8) {
  return ToCrLfBlock(Utf8ToCp1252(utf8.substr(0, utf8.find('\0'))));
}

std::string ClipboardTextFromLatin1(std::string_view latin1) {
  std::string text;
  text.reserve(latin1.size());
  for (const char c : latin1.substr(0, latin1.find('\0'))) {
    const auto byte = UnicodeToCp1252(static_cast<std::uint8_t>(c));
    text += byte ? static_cast<char>(*byte) : '?';
  }
  return ToCrLfBlock(text);
}

}  // namespace platform::x11
