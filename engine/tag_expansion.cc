#include "engine/tag_expansion.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/memo_search.h"
#include "platform/ansi_text.h"
#include "platform/date_time.h"
#include "platform/format_date_time.h"
#include "platform/format_settings.h"

namespace engine {
namespace {

// A tag's text (between the braces) is at most this long; a longer one is plain text.
constexpr std::size_t kMaxTagText = 255;

std::string FormatNow(std::string platform::FormatSettings::*format) {
  const platform::FormatSettings& settings = platform::CurrentFormatSettings();
  return platform::FormatDateTime(settings.*format, platform::Now(), settings);
}

// What one tag expanded to, and whether it marked its line for deletion.
struct Expansion {
  std::string text;
  bool marks_line = false;
};

// The tags that are recognised by their whole (upper-case) text.
struct WholeTag {
  std::string_view name;
  Expansion (*expand)();
};

constexpr WholeTag kWholeTags[] = {
    {"@CR", [] { return Expansion{"\r\n"}; }},
    {"@LONGDATE", [] { return Expansion{FormatNow(&platform::FormatSettings::long_date_format)}; }},
    {"@SHORTDATE",
     [] { return Expansion{FormatNow(&platform::FormatSettings::short_date_format)}; }},
    {"@LONGTIME", [] { return Expansion{FormatNow(&platform::FormatSettings::long_time_format)}; }},
    {"@SHORTTIME",
     [] { return Expansion{FormatNow(&platform::FormatSettings::short_time_format)}; }},
    {"@LEFTBRACE", [] { return Expansion{"{"}; }},
    {"@RIGHTBRACE", [] { return Expansion{"}"}; }},
    {"@DELETELINE",
     [] {
       return Expansion{std::string(kDeletionMarker), true};
     }},
};

// "@REM" or "@KEY" alone, or followed by a blank and more.
bool IsWordTag(std::string_view tag, std::string_view word) {
  return tag.substr(0, word.size()) == word &&
         (tag.size() == word.size() || tag[word.size()] == ' ');
}

// The '}' that ends the tag opened at text[open]: the first one, provided no zero byte
// comes before it and the tag's text is at most kMaxTagText long; npos otherwise.
std::size_t FindTagClose(std::string_view text, std::size_t open) {
  const std::size_t start = open + 1;
  const std::size_t scan_end = std::min(text.size(), start + kMaxTagText + 1);
  for (std::size_t i = start; i < scan_end; ++i) {
    if (text[i] == '}') return i;
    if (text[i] == '\0') break;
  }
  return std::string_view::npos;
}

// Expands the tag text[open + 1, close) whose closing brace is at close; nothing when the
// text is no tag, which leaves its brace as plain text.
std::optional<Expansion> ExpandTagText(std::string_view text, std::size_t open, std::size_t close) {
  const std::size_t start = open + 1;
  if (close == std::string_view::npos || close <= start || close - start > kMaxTagText) {
    return std::nullopt;
  }

  std::array<char, kMaxTagText> upper{};
  const std::size_t length = close - start;
  for (std::size_t i = 0; i < length; ++i) upper[i] = platform::AnsiUpperChar(text[start + i]);
  const std::string_view tag(upper.data(), length);

  std::optional<Expansion> result;
  if (IsWordTag(tag, "@REM")) {
    result = Expansion{};
  } else if (IsWordTag(tag, "@KEY")) {
    if (tag.size() == 4) {
      result = Expansion{};
    } else if (const KeyCode code = ParseKeyName(tag.substr(5)); code != 0) {
      result = Expansion{EncodeKeyCode(code)};
    }
  } else {
    for (const WholeTag& whole : kWholeTags) {
      if (tag == whole.name) {
        result = whole.expand();
        break;
      }
    }
  }
  return result;
}

// The half-open byte ranges of text's lines: each ends after a CR LF pair or at the end.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  std::size_t line_start = 0;
  while (line_start < text.size()) {
    const std::size_t crlf = text.find("\r\n", line_start);
    const std::size_t line_end = crlf == std::string_view::npos ? text.size() : crlf + 2;
    visit(line_start, line_end);
    line_start = line_end;
  }
}

// Appends text to out without the lines that hold one of the offsets (ascending).
void AppendLinesWithout(std::string_view text, const std::vector<std::size_t>& offsets,
                        std::string& out) {
  auto next = offsets.begin();
  ForEachLine(text, [&](std::size_t line_start, std::size_t line_end) {
    bool marked = false;
    while (next != offsets.end() && *next < line_end) {
      marked = marked || *next >= line_start;
      ++next;
    }
    if (!marked) out.append(text.substr(line_start, line_end - line_start));
  });
}

// The text up to its first zero byte (all of it when there is none).
std::string_view TextBeforeZero(const platform::TMemoryStream& stream) {
  const std::string_view bytes(reinterpret_cast<const char*>(stream.Memory()),
                               static_cast<std::size_t>(stream.Length()));
  return bytes.substr(0, bytes.find('\0'));
}

std::uint32_t& BookmarkCounter() {
  static std::uint32_t counter = 0;
  return counter;
}

}  // namespace

std::string ExpandTag(std::string_view text, std::size_t& position) {
  if (position >= text.size()) return {};
  if (text[position] != '{') return std::string(1, text[position++]);
  const std::size_t close = FindTagClose(text, position);
  if (std::optional<Expansion> expansion = ExpandTagText(text, position, close)) {
    position = close + 1;
    return std::move(expansion->text);
  }
  ++position;
  return "{";
}

std::string ExpandTag(const char*& position) {
  if (position == nullptr) return {};
  // The tag's text and its closing brace are all that is looked at.
  const std::string_view text(position, strnlen(position, kMaxTagText + 2));
  std::size_t offset = 0;
  std::string result = ExpandTag(text, offset);
  position += offset;
  return result;
}

void ExpandTags(platform::TMemoryStream& stream) {
  if (stream.Length() < 2) return;
  const std::string_view text = TextBeforeZero(stream);

  std::string out;
  out.reserve(text.size() + 1);
  // Where the {@DELETELINE} tags left their markers. Only these lines are removed, so a
  // marker written as plain text ("{@LEFTBRACE}@DELETELINE}") stays as the user wrote it.
  std::vector<std::size_t> marker_offsets;
  // The first '}' after the last brace looked at. The text holds no zero byte, so a tag
  // ends there when its text is short enough; finding it once for a run of braces keeps
  // the walk linear even over a text of unclosed braces.
  std::size_t next_close = 0;
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t brace = text.find('{', position);
    const std::size_t plain_end = brace == std::string_view::npos ? text.size() : brace;
    out.append(text.substr(position, plain_end - position));
    position = plain_end;
    if (position == text.size()) break;
    if (next_close != std::string_view::npos && next_close <= position) {
      next_close = text.find('}', position + 1);
    }
    const std::size_t close =
        next_close != std::string_view::npos && next_close - position - 1 <= kMaxTagText
            ? next_close
            : std::string_view::npos;
    if (std::optional<Expansion> expansion = ExpandTagText(text, position, close)) {
      if (expansion->marks_line) marker_offsets.push_back(out.size());
      out += expansion->text;
      position = close + 1;
    } else {
      out += '{';
      ++position;
    }
  }

  std::string expanded;
  if (marker_offsets.empty()) {
    expanded = std::move(out);
  } else {
    expanded.reserve(out.size() + 1);
    AppendLinesWithout(out, marker_offsets, expanded);
  }
  expanded += '\0';

  stream.Clear();
  stream.WriteString(expanded);
  stream.SetPosition(0);
}

void DeleteMarkedLines(const platform::TMemoryStream& source,
                       platform::TMemoryStream& destination) {
  // Taken first, so that source and destination may be one stream.
  const std::string bytes = source.Bytes();
  destination.Clear();
  if (bytes.size() <= kDeletionMarker.size()) {
    destination.WriteString(bytes);
    return;
  }
  const std::string_view text = std::string_view(bytes).substr(0, bytes.find('\0'));
  std::string kept;
  kept.reserve(text.size() + 1);
  ForEachLine(text, [&](std::size_t line_start, std::size_t line_end) {
    const std::string_view line = text.substr(line_start, line_end - line_start);
    if (line.find(kDeletionMarker) == std::string_view::npos) kept.append(line);
  });
  kept += '\0';
  destination.WriteString(kept);
}

bool HasKeyCodes(const platform::TMemoryStream& text) {
  return text.Length() >= 2 && TextBeforeZero(text).find(kKeyEscape) != std::string_view::npos;
}

std::string EncodeKeyCode(KeyCode code) {
  const auto high = static_cast<std::uint8_t>(code >> 8);
  const auto low = static_cast<std::uint8_t>(code & 0xFF);
  if (code == 0 || high == 0xFF || low == 0xFF) return {};
  return {kKeyEscape, static_cast<char>(high + 1), static_cast<char>(low + 1)};
}

std::string BookmarkText(std::uint32_t number) {
  std::array<char, 24> text{};
  std::snprintf(text.data(), text.size(), "{@BOOKMARK$%X}", static_cast<unsigned>(number));
  return text.data();
}

std::uint32_t InsertBookmark(platform::EditControl& control) {
  const std::uint32_t number = ++BookmarkCounter();
  control.SetSelLength(0);
  control.ReplaceSelection(BookmarkText(number));
  return number;
}

bool GotoBookmark(platform::EditControl& control, std::uint32_t number) {
  control.SetSelection(0, 0);
  if (!FindInMemo(control, BookmarkText(number), frDown)) return false;
  control.ReplaceSelection("");
  return true;
}

const char* FindTagStart(const char* text) {
  return text == nullptr ? nullptr : std::strchr(text, '{');
}

const char* FindTagEnd(const char* text) {
  if (text == nullptr) return nullptr;
  int depth = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '{') {
      ++depth;
    } else if (*p == '}') {
      if (depth <= 1) return p;
      --depth;
    }
  }
  return nullptr;
}

}  // namespace engine
