#include "installer/setup_config.h"

#include "engine/utilities.h"
#include "installer/archive_entry_name.h"
#include "platform/ansi_text.h"
#include "platform/streams.h"

namespace installer {

std::vector<std::string> LoadConfigLines(const std::string& path) {
  const std::string bytes = platform::ReadFileBytes(path);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
    if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') {
      ++start;
    }
  }
  return lines;
}

std::string ConfigValue(const std::vector<std::string>& lines, std::string_view key) {
  for (const std::string& line : lines) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    if (!platform::AnsiSameText(std::string_view(line).substr(0, equals), key)) continue;
    return engine::TrimBlanks(std::string_view(line).substr(equals + 1, engine::kMaxStringLength));
  }
  return {};
}

namespace {

std::vector<std::string> NumberedValues(const std::vector<std::string>& lines,
                                        std::string_view key) {
  std::vector<std::string> values;
  for (int number = 1;; ++number) {
    std::string value = ConfigValue(lines, std::string(key) + std::to_string(number));
    if (value.empty()) return values;
    values.push_back(std::move(value));
  }
}

}  // namespace

SetupConfig ReadSetupConfig(const std::vector<std::string>& lines) {
  SetupConfig config;
  config.ProgManGroup = ConfigValue(lines, "PROGMANGROUP");
  config.TitleText = ConfigValue(lines, "TITLE");
  config.ZipFileName = ConfigValue(lines, "ZIPFILE");
  config.NeverZipFileName = ConfigValue(lines, "OVERWRITE_NEVER_ZIPFILE");
  config.PromptZipFileName = ConfigValue(lines, "OVERWRITE_PROMPT_ZIPFILE");
  config.ReadmeFile = ConfigValue(lines, "READMEFILE");
  config.Directory = ConfigValue(lines, "DIRECTORY");
  config.IconList = NumberedValues(lines, "ICONFILE");
  config.CopyList = NumberedValues(lines, "COPYFILE");
  return config;
}

bool StaysInsideFolder(std::string_view name) { return SafeEntryPath(name).has_value(); }

}  // namespace installer
