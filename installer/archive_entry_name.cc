#include "installer/archive_entry_name.h"

namespace installer {

std::optional<std::string> SafeEntryPath(std::string_view name) {
  if (name.empty() || name.front() == '/') return std::nullopt;
  // A backslash is a folder separator to the archivers of the other system: "..\x" would
  // climb there. A letter and a colon name a drive there.
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (name.size() >= 2 && is_letter(name[0]) && name[1] == ':') return std::nullopt;
  std::string path;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view step = name.substr(start, end - start);
    if (step == "..") return std::nullopt;
    if (!step.empty() && step != ".") {
      if (!path.empty()) path += '/';
      path += step;
    }
    start = end + 1;
  }
  if (path.empty()) return std::nullopt;
  return path;
}

}  // namespace installer
