// Profile (INI) files with the semantics the system relies on: sections and keys match
// without regard to case, any key text is allowed (a path with '/' included), a missing file,
// section or key gives the default, and a write changes only its own line, keeping every other
// line of the file. Every write goes to the disk at once, safely (a new file beside the old one,
// flushed, then renamed over it). Texts are bytes (Windows-1252).
//
// An object reads its file once, when it is first used, and keeps what it read together with
// its own writes: a file changed by others meanwhile is seen by the next object opened on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TIniFile {
 public:
  explicit TIniFile(std::string path);
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return path_; }

  // The value with blanks around it removed and one pair of enclosing quotes (" or ')
  // stripped; the default when the file, section or key is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view default_value) const;
  // A decimal (or $hex) integer; the default when missing or not a number.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t default_value) const;
  // An integer that must fit the field it goes to: a value outside low..high raises
  // ERangeError naming the file, the section, the key, the value and the range.
  std::int32_t ReadIntegerInRange(std::string_view section, std::string_view key,
                                  std::int32_t default_value, std::int32_t low,
                                  std::int32_t high) const;
  // Integer read, non-zero is true.
  bool ReadBool(std::string_view section, std::string_view key, bool default_value) const;

  // Raise EFCreateError naming the file (and why, a full disk for one) when it cannot be
  // written; the file stays as it was.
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

  // Keeps the writes that follow (the object reads them back) until UpdateFile puts them all
  // into the file in one safe step: a crash or an error before leaves the file as it was.
  // Writes not put into the file when the object goes are dropped.
  void BeginUpdate() { holding_ = true; }
  void UpdateFile();

 private:
  class Contents;
  // The file as read, with this object's writes; read at the first use.
  Contents& Loaded() const;
  // The next use reads the file again (after a write that failed).
  void Forget() const;
  // Writes what the object holds to the file.
  void Store();

  std::string path_;
  mutable std::unique_ptr<Contents> contents_;
  bool holding_ = false;
  bool held_writes_ = false;
};

}  // namespace platform
