// Text, path and date helpers, item splitting, posted clicks and commands, and the error box.
#include "engine/utilities.h"

#include <cmath>
#include <optional>

#include "platform/desktop.h"
#include "platform/format_date_time.h"
#include "platform/messages.h"
#include "platform/program_path.h"

namespace engine {
namespace {

// The decimal number of a field of the compact date text: digits only.
std::optional<int> DecimalField(std::string_view digits) {
  int value = 0;
  // An empty field gives 0. The caller passes at most four digits, so value stays at or below 9999
  // and cannot overflow.
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The slash stays with the folder, so this and FileNameOf split a path without losing a character:
// "/d/A.B" gives "/d/" and "A.B".
std::string_view FolderOf(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

std::string_view FileNameOf(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

void ShowErrorBox(std::string_view message) {
  const platform::ScopedCursor arrow(platform::CursorShape::kDefault);
  platform::MessageBeep(platform::MB_ICONHAND);
  platform::MessageBox(message, "Error", platform::MB_OK | platform::MB_ICONHAND);
}

platform::TDateTime CompactToDateTime(std::string_view text) {
  constexpr std::size_t kCompactLength = 14;
  // This check keeps every substr below in range. Characters after the fourteenth are ignored.
  if (text.size() < kCompactLength) return 0;
  // Year (4 digits), then month, day, hour, minutes and seconds (2 each).
  struct Field {
    std::size_t offset, length;
  };
  constexpr Field kFields[] = {{0, 4}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 2}};
  int values[6] = {};
  for (std::size_t i = 0; i < 6; ++i) {
    const auto value = DecimalField(text.substr(kFields[i].offset, kFields[i].length));
    if (!value) return 0;
    values[i] = *value;
  }
  const auto date = platform::EncodeDate(values[0], values[1], values[2]);
  const auto time = platform::EncodeTime(values[3], values[4], values[5], 0);
  // Digits alone are not enough: both encoders must also accept the values.
  if (!date || !time) return 0;
  return *date + *time;
}

std::string DateTimeToCompact(platform::TDateTime value) {
  // Outside the years 1 to 9999 a date has no four-digit year.
  const auto first = platform::EncodeDate(1, 1, 1);
  const auto last = platform::EncodeDate(9999, 12, 31);
  // The finite test is needed because NaN compares false with both bounds and would pass them. A
  // day counts as 1, so the upper bound lets in every time on the last day.
  if (!std::isfinite(value) || !first || !last || value < *first || value >= *last + 1) return {};
  try {
    return platform::FormatDateTime("yyyymmddhhnnss", value);
  } catch (...) {
    return {};
  }
}

bool IsBlankChar(char c) { return c == '\t' || c == ' '; }

std::string TrimBlanks(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && IsBlankChar(text[first])) ++first;
  // Leaving here for an empty or all-blank text guarantees a non-blank character at first, which
  // stops the backward loop before it passes index 0.
  if (first == text.size()) return {};
  std::size_t last = text.size();
  while (IsBlankChar(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

std::uint16_t MakeKeyParam(std::uint16_t low, std::uint16_t high) {
  // Each argument is cut to its low byte: low 0x141 with high 0x02 gives 0x0241.
  return static_cast<std::uint16_t>(((high & 0xFFu) << 8) | (low & 0xFFu));
}

void WriteStrToStream(platform::TStream& stream, std::string_view text) {
  stream.WriteString(text);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  const std::string dir = TrimBlanks(folder);
  const std::string file = TrimBlanks(name);
  // Without this an empty folder would turn a relative name into one at the root.
  if (dir.empty()) return file;
  if (dir.back() == '/') return dir + file;
  return dir + "/" + file;
}

std::string BaseName(std::string_view path) {
  const std::string_view name = FileNameOf(path);
  // With no dot, find gives npos and substr keeps the whole name. "/d/A.B.QMD" gives "A", and
  // ".ini" gives an empty text.
  return std::string(name.substr(0, name.find('.')));
}

std::string ChangeFileExtension(std::string_view path, std::string_view extension) {
  const std::string_view name = FileNameOf(path);
  // A dot that starts the name is part of it, not an extension.
  const std::size_t dot = name.rfind('.');
  const std::string_view stem =
      dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
  // The extension is passed without its dot. FolderOf ends with a slash or is empty, so JoinPath
  // adds no separator, but it does trim outer blanks.
  return JoinPath(FolderOf(path), std::string(stem) + "." + std::string(extension));
}

std::string ProgramFolder() { return platform::ProgramFolderPath(); }

// The items point into the caller's buffer, which is changed. Over "a, b" with ',' the calls give
// "a", "b", then empty items; trailing spaces stay in an item.
char* NextItem(char*& position, char delimiter) {
  if (position == nullptr) return nullptr;
  char* p = position;
  while (*p == ' ') ++p;
  char* const item = p;
  while (*p != '\0' && *p != delimiter) ++p;
  if (*p == '\0') {
    // The end: the next call answers an empty item.
    position = p;
  } else {
    *p = '\0';
    position = p + 1;
  }
  return item;
}

char* NextCommaItem(char*& position) { return NextItem(position, ','); }

void ClickWindow(platform::HWND window) {
  // Both messages are queued in this order, and the call returns without waiting for the window to
  // handle them.
  platform::PostMessage(window, platform::WM_LBUTTONDOWN, 0, 0);
  platform::PostMessage(window, platform::WM_LBUTTONUP, 0, 0);
}

void PostMenuCommand(platform::HWND form, std::uint16_t command) {
  platform::PostMessage(form, platform::WM_COMMAND, command, 0);
}

}  // namespace engine
