// A fresh folder under /tmp for a test's real files, removed with everything in it; and file
// contents that differ at every place, so that a piece from the wrong offset shows.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

inline std::string PatternBytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = "/tmp/qm_test_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    // Read-only entries made by a test must not keep the folder alive.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const { return ReadFile(File(name)); }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The names in the folder, sorted (a leftover temporary file shows here).
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Everything below a folder as paths relative to it, sorted; folders too when asked. A
  // missing folder holds nothing.
  static std::vector<std::string> PathsBelow(const std::string& folder, bool with_folders) {
    std::vector<std::string> paths;
    std::error_code missing;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, missing);
         entry != std::filesystem::recursive_directory_iterator(); ++entry) {
      if (!with_folders && entry->is_directory()) continue;
      paths.push_back(std::filesystem::relative(entry->path(), folder).string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }

 private:
  std::string path_;
};

}  // namespace testing_support
