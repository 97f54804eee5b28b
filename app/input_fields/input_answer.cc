#include "app/input_fields/input_answer.h"

#include <cstring>

namespace app {
namespace {

void Append(platform::TMemoryStream& stream, std::string_view bytes) {
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

std::string TextOf(const platform::TMemoryStream& answer) {
  const std::string bytes = answer.Bytes();
  return bytes.substr(0, bytes.find('\0'));
}

}  // namespace

void WriteFreeFormAnswer(platform::TMemoryStream& answer, std::string_view text) {
  answer.Clear();
  Append(answer, text);
  Append(answer, std::string_view("\0", 1));
}

void WriteDateAnswer(platform::TMemoryStream& answer, std::string_view date_text, bool long_style,
                     platform::TDateTime date) {
  static_assert(sizeof(date) == 8);
  answer.Clear();
  Append(answer, date_text);
  Append(answer, std::string_view("\0", 1));
  Append(answer, long_style ? "L" : "S");
  char value[8];
  std::memcpy(value, &date, sizeof value);
  Append(answer, std::string_view(value, sizeof value));
}

std::optional<DateAnswer> ReadDateAnswer(const platform::TMemoryStream& answer) {
  const std::string bytes = answer.Bytes();
  if (bytes.size() <= 9) return std::nullopt;
  DateAnswer read;
  const std::size_t style_at = bytes.size() - 9;
  read.long_style = bytes[style_at] == 'L';
  std::memcpy(&read.date, bytes.data() + style_at + 1, sizeof read.date);
  return read;
}

void WritePickListAnswer(platform::TMemoryStream& answer, const std::vector<std::string>& texts,
                         const std::vector<std::uint16_t>& positions) {
  answer.Clear();
  for (std::size_t j = 0; j < texts.size(); ++j) {
    if (j > 0) Append(answer, ", ");
    Append(answer, texts[j]);
  }
  Append(answer, std::string_view("\0", 1));
  for (const std::uint16_t position : positions) {
    const char value[2] = {static_cast<char>(position & 0xFF), static_cast<char>(position >> 8)};
    Append(answer, std::string_view(value, 2));
  }
}

std::vector<std::uint16_t> ReadPickListPositions(const platform::TMemoryStream& answer) {
  const std::string bytes = answer.Bytes();
  std::vector<std::uint16_t> positions;
  if (bytes.size() <= 1) return positions;
  const std::size_t zero = bytes.find('\0');
  if (zero == std::string::npos) return positions;
  for (std::size_t at = zero + 1; at + 1 < bytes.size(); at += 2) {
    positions.push_back(static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                                   static_cast<std::uint8_t>(bytes[at + 1]) << 8));
  }
  return positions;
}

std::string WithLoneBracesAsTags(std::string_view text) {
  // Pair each "}" with the nearest open "{" before it; what stays unpaired is lone.
  std::vector<bool> lone(text.size(), false);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      open.push_back(i);
    } else if (text[i] == '}') {
      if (open.empty()) {
        lone[i] = true;
      } else {
        open.pop_back();
      }
    }
  }
  for (const std::size_t i : open) lone[i] = true;

  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!lone[i]) {
      out += text[i];
    } else {
      out += text[i] == '{' ? "{@LEFTBRACE}" : "{@RIGHTBRACE}";
    }
  }
  return out;
}

std::string AnswerTextForText(const platform::TMemoryStream& answer) {
  return WithLoneBracesAsTags(TextOf(answer));
}

}  // namespace app
