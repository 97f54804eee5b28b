// Profile (INI) files with the semantics the system relies on: sections and keys match
// without regard to case, any key text is allowed (a path with '/' included), a missing file,
// section or key gives the default, and a write changes only its own line, keeping every other
// line of the file. Every write goes to the disk at once, safely (a new file beside the old one,
// flushed, then renamed over it). Texts are bytes (Windows-1252).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TIniFile {
 public:
  explicit TIniFile(std::string path);

  const std::string& FileName() const { return path_; }

  // The value with blanks around it removed and one pair of enclosing quotes (" or ')
  // stripped; the default when the file, section or key is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view default_value) const;
  // A decimal (or $hex) integer; the default when missing or not a number.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t default_value) const;
  // Integer read, non-zero is true.
  bool ReadBool(std::string_view section, std::string_view key, bool default_value) const;

  // Raise EFCreateError when the file cannot be written.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  // Written as 1 and 0.
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // The keys of a section in file order.
  std::vector<std::string> ReadSection(std::string_view section) const;
  // "key=value" lines of a section in file order.
  std::vector<std::string> ReadSectionValues(std::string_view section) const;
  bool SectionExists(std::string_view section) const;
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);

 private:
  std::string path_;
};

}  // namespace platform
