// Profile files, read and written line by line so that every line the program does not own
// (comments, unknown lines, other programs' keys) survives a write unchanged.
#include "platform/ini_file.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/ansi_text.h"
#include "platform/exceptions.h"
#include "platform/replacement_file.h"

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// One line of the file, without its line end.
struct Line {
  std::string text;

  // The section name of a "[name]" line.
  std::optional<std::string_view> SectionName() const {
    const std::string_view t = Trim(text);
    if (t.empty() || t.front() != '[') return std::nullopt;
    const std::string_view rest = t.substr(1);
    return Trim(rest.substr(0, rest.find(']')));
  }
  // The key of a "key=value" line; comments (';') are not keys.
  std::optional<std::string_view> Key() const {
    const std::string_view t = Trim(text);
    const auto equals = t.find('=');
    if (t.empty() || t.front() == ';' || t.front() == '[' || equals == std::string_view::npos) {
      return std::nullopt;
    }
    return Trim(t.substr(0, equals));
  }
  std::string_view RawValue() const {
    const std::string_view t = text;
    return Trim(t.substr(t.find('=') + 1));
  }
};

std::string StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// The lines of the file, and the line end it uses (CR LF when its first line has one), with an
// index of its sections and keys so that a lookup does not walk the whole file.
class Profile {
 public:
  static Profile Load(const std::string& path);

  // The lines [first, end) of the first section of that name, first being its header.
  struct Range {
    std::size_t first = 0;
    std::size_t end = 0;
  };
  std::optional<Range> FindSection(std::string_view section) const;
  std::optional<std::size_t> FindKey(const Range& range, std::string_view key) const;

  std::vector<Line>& lines() { return lines_; }
  const std::vector<Line>& lines() const { return lines_; }
  // After the lines were changed: the index is made again at the next lookup.
  void Changed();

  std::string Serialize() const;

 private:
  void IndexSections() const;

  std::vector<Line> lines_;
  std::string line_end_ = "\n";
  mutable bool indexed_ = false;
  // Upper-case name to the first section of that name.
  mutable std::unordered_map<std::string, Range> sections_;
  // A section's header line to its keys (upper case) and the first line of each.
  mutable std::unordered_map<std::size_t, std::unordered_map<std::string, std::size_t>> keys_;
};

Profile Profile::Load(const std::string& path) {
  Profile profile;
  std::ifstream file(path, std::ios::binary);
  // A missing or unreadable file reads as empty: defaults apply.
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};

  std::size_t start = 0;
  while (start < bytes.size()) {
    auto end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string text = bytes.substr(start, end - start);
    const bool has_cr = !text.empty() && text.back() == '\r';
    if (has_cr) text.pop_back();
    if (profile.lines_.empty() && has_cr) profile.line_end_ = "\r\n";
    profile.lines_.push_back({std::move(text)});
    start = end + 1;
  }
  return profile;
}

void Profile::Changed() {
  indexed_ = false;
  sections_.clear();
  keys_.clear();
}

void Profile::IndexSections() const {
  std::vector<std::pair<std::string, std::size_t>> headers;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (const auto name = lines_[i].SectionName()) headers.emplace_back(AnsiUpperCase(*name), i);
  }
  for (std::size_t h = 0; h < headers.size(); ++h) {
    const std::size_t end = h + 1 < headers.size() ? headers[h + 1].second : lines_.size();
    sections_.try_emplace(headers[h].first, Range{headers[h].second, end});
  }
  indexed_ = true;
}

std::optional<Profile::Range> Profile::FindSection(std::string_view section) const {
  if (!indexed_) IndexSections();
  const auto found = sections_.find(AnsiUpperCase(Trim(section)));
  if (found == sections_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::size_t> Profile::FindKey(const Range& range, std::string_view key) const {
  auto [keys, made] = keys_.try_emplace(range.first);
  if (made) {
    for (std::size_t i = range.first + 1; i < range.end; ++i) {
      if (const auto name = lines_[i].Key()) keys->second.try_emplace(AnsiUpperCase(*name), i);
    }
  }
  const auto found = keys->second.find(AnsiUpperCase(Trim(key)));
  if (found == keys->second.end()) return std::nullopt;
  return found->second;
}

std::string Profile::Serialize() const {
  std::string bytes;
  for (const Line& line : lines_) {
    bytes += line.text;
    bytes += line_end_;
  }
  return bytes;
}

void Save(const std::string& path, const Profile& profile) {
  try {
    ReplacementFile file(path);
    const std::string bytes = profile.Serialize();
    file.Write(bytes.data(), bytes.size());
    file.Commit();
  } catch (const EFCreateError&) {
    throw;
  } catch (const EStreamError& error) {
    // The replacement's own message names the file and why it could not be written.
    throw EFCreateError(error.what());
  }
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// A section, key or value that the line format cannot hold would be read back as something
// else (or split into lines of its own), so it is refused.
void CheckEntry(std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view k = Trim(key);
  const bool bad_section = HasLineBreak(section) || section.find(']') != std::string_view::npos;
  const bool bad_key = k.empty() || HasLineBreak(k) || k.find('=') != std::string_view::npos ||
                       k.front() == ';' || k.front() == '[';
  if (bad_section || bad_key || HasLineBreak(value)) {
    throw Exception("Invalid profile entry [" + std::string(section) + "] " + std::string(key));
  }
}

// Decimal or "$"-hex digits with an optional sign, the whole text; nothing otherwise.
std::optional<std::int32_t> ParseInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const bool hex = !text.empty() && text.front() == '$';
  if (hex) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  const std::uint64_t base = hex ? 16 : 10;
  // Hex gives the 32-bit pattern ($FFFFFFFF is -1); decimal must fit the signed range.
  const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
  std::uint64_t value = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * base + static_cast<std::uint64_t>(digit);
    if (value > limit) return std::nullopt;
  }
  const auto bits = static_cast<std::uint32_t>(negative ? (~value + 1) : value);
  return static_cast<std::int32_t>(bits);
}

}  // namespace

class TIniFile::Contents {
 public:
  explicit Contents(const std::string& path) : profile(Profile::Load(path)) {}
  Profile profile;
};

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {}

TIniFile::~TIniFile() = default;

TIniFile::Contents& TIniFile::Loaded() const {
  if (!contents_) contents_ = std::make_unique<Contents>(path_);
  return *contents_;
}

void TIniFile::Forget() const { contents_.reset(); }

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view default_value) const {
  const Profile& profile = Loaded().profile;
  const auto range = profile.FindSection(section);
  if (!range) return std::string(default_value);
  const auto line = profile.FindKey(*range, key);
  if (!line) return std::string(default_value);
  return StripQuotes(profile.lines()[*line].RawValue());
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t default_value) const {
  return ParseInteger(ReadString(section, key, "")).value_or(default_value);
}

std::int32_t TIniFile::ReadIntegerInRange(std::string_view section, std::string_view key,
                                          std::int32_t default_value, std::int32_t low,
                                          std::int32_t high) const {
  const std::string text = ReadString(section, key, "");
  const std::int32_t value = ParseInteger(text).value_or(default_value);
  if (value >= low && value <= high) return value;
  throw ERangeError("Range check error in " + path_ + ":\n[" + std::string(Trim(section)) + "] " +
                    std::string(Trim(key)) + "=" + text + " is not in the range " +
                    std::to_string(low) + " to " + std::to_string(high) +
                    ".\nCorrect or remove the line and start again.");
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool default_value) const {
  return ReadInteger(section, key, default_value ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  CheckEntry(section, key, value);
  Profile& profile = Loaded().profile;
  auto& lines = profile.lines();
  const Line entry{std::string(Trim(key)) + "=" + std::string(value)};
  if (const auto range = profile.FindSection(section)) {
    if (const auto line = profile.FindKey(*range, key)) {
      lines[*line] = entry;
    } else {
      // Behind the section's last key, so blank lines and comments before the next section
      // stay where they are.
      std::size_t at = range->first + 1;
      for (std::size_t i = range->first + 1; i < range->end; ++i) {
        if (lines[i].Key()) at = i + 1;
      }
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
    }
  } else {
    if (!lines.empty() && !Trim(lines.back().text).empty()) lines.push_back({""});
    lines.push_back({"[" + std::string(Trim(section)) + "]"});
    lines.push_back(entry);
  }
  profile.Changed();
  Store();
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  const Profile& profile = Loaded().profile;
  const auto range = profile.FindSection(section);
  if (!range) return keys;
  for (std::size_t i = range->first + 1; i < range->end; ++i) {
    const auto key = profile.lines()[i].Key();
    // A repeated key reads as its first line, so it is listed once.
    if (key && profile.FindKey(*range, *key) == i) keys.emplace_back(*key);
  }
  return keys;
}

std::vector<std::string> TIniFile::ReadSectionValues(std::string_view section) const {
  std::vector<std::string> values;
  const Profile& profile = Loaded().profile;
  const auto range = profile.FindSection(section);
  if (!range) return values;
  for (std::size_t i = range->first + 1; i < range->end; ++i) {
    const Line& line = profile.lines()[i];
    const auto key = line.Key();
    if (key && profile.FindKey(*range, *key) == i) {
      values.push_back(std::string(*key) + "=" + StripQuotes(line.RawValue()));
    }
  }
  return values;
}

bool TIniFile::SectionExists(std::string_view section) const {
  return Loaded().profile.FindSection(section).has_value();
}

void TIniFile::EraseSection(std::string_view section) {
  Profile& profile = Loaded().profile;
  bool changed = false;
  // Every copy of the section goes, so that it no longer exists afterwards.
  while (const auto range = profile.FindSection(section)) {
    auto& lines = profile.lines();
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range->first),
                lines.begin() + static_cast<std::ptrdiff_t>(range->end));
    profile.Changed();
    changed = true;
  }
  if (changed) Store();
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  Profile& profile = Loaded().profile;
  const auto range = profile.FindSection(section);
  if (!range) return;
  auto& lines = profile.lines();
  bool changed = false;
  // Every line of the key goes, so that a repeated key does not reappear.
  for (std::size_t i = range->end; i-- > range->first + 1;) {
    const auto name = lines[i].Key();
    if (name && AnsiSameText(*name, Trim(key))) {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      changed = true;
    }
  }
  if (!changed) return;
  profile.Changed();
  Store();
}

void TIniFile::UpdateFile() {
  holding_ = false;
  if (!std::exchange(held_writes_, false)) return;
  Store();
}

void TIniFile::Store() {
  if (holding_) {
    held_writes_ = true;
    return;
  }
  try {
    Save(path_, Loaded().profile);
  } catch (...) {
    // What this object holds is no longer what the file holds.
    Forget();
    throw;
  }
}

}  // namespace platform
