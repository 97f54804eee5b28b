#include "installer/setup_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/exceptions.h"

namespace installer {
namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string FullPath(const std::string& path) {
  std::error_code error;
  std::string full = std::filesystem::absolute(path, error).lexically_normal().string();
  if (error) return path;
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  return full;
}

void CreateDirectoryPath(const std::string& path) {
  if (path.empty()) return;
  const std::string full = FullPath(path);
  // Every level below the root, then the whole path; a level that exists fails harmlessly.
  for (std::size_t slash = full.find('/', 1); slash != std::string::npos;
       slash = full.find('/', slash + 1)) {
    ::mkdir(full.substr(0, slash).c_str(), 0777);
  }
  ::mkdir(full.c_str(), 0777);
  if (::chdir(full.c_str()) != 0) throw platform::Exception("Unable to create directory " + full);
}

std::string BackupPath(const std::string& backup_folder, const std::string& target_folder,
                       const std::string& existing_file) {
  const std::filesystem::path file = FullPath(existing_file);
  const std::filesystem::path target = FullPath(target_folder);
  std::filesystem::path below = file.lexically_relative(target);
  // A file outside the target folder keeps only its name.
  if (below.empty() || *below.begin() == "..") below = file.filename();
  const std::string base = (std::filesystem::path(FullPath(backup_folder)) / below).string();
  std::string candidate = base;
  for (int number = 1; Exists(candidate); ++number) {
    candidate = base + "." + std::to_string(number);
  }
  return candidate;
}

}  // namespace installer
