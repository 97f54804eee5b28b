// Archives for the installer's tests, written with libzip: each entry's name, bytes, Unix
// mode (with its file type) and time as given, so that damaged and hostile archives can be
// made as easily as good ones.
#pragma once

#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

namespace installer::test_support {

struct ArchiveEntry {
  std::string name;
  std::string bytes;
  mode_t mode = S_IFREG | 0644;
  std::time_t modified = 1'000'000'000;  // 2001-09-09 01:46:40 UTC
  bool compressed = true;
};

// Returns false (and fails the test) when libzip refuses.
bool WriteArchive(const std::string& path, const std::vector<ArchiveEntry>& entries);

}  // namespace installer::test_support
