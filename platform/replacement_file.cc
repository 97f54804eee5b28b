#include "platform/replacement_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/exceptions.h"

namespace platform {
namespace {

std::string ResolveLink(const std::string& path) {
  struct stat link {};
  std::array<char, PATH_MAX> resolved{};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
      ::realpath(path.c_str(), resolved.data()) != nullptr) {
    return resolved.data();
  }
  return path;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A name beside target that no other writer uses: the process id and a counter, and a retry
// when the name is taken anyway.
std::string TemporaryName(const std::string& target, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  return target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(attempt);
}

// A write that failed, naming the file and the system's reason (a full disk says so).
EWriteError WriteErrorOf(const std::string& name, int error) {
  return EWriteError("Stream write error on " + name + ": " +
                     std::strerror(error != 0 ? error : ENOSPC));
}

}  // namespace

ReplacementFile::ReplacementFile(const std::string& target, mode_t new_mode)
    : message_name_(target), target_(ResolveLink(target)) {
  struct stat existing {};
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  // A file that may not be written is not replaced behind its back either.
  if (exists && ::access(target_.c_str(), W_OK) != 0) {
    throw EFCreateError("Cannot create file " + message_name_);
  }
  for (unsigned attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = TemporaryName(target_, attempt);
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, new_mode & 07777);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) throw EFCreateError("Cannot create file " + message_name_);
  created_ = true;
  if (exists && ::fchmod(fd_, existing.st_mode & 07777) != 0) {
    throw EFCreateError("Cannot create file " + message_name_);
  }
}

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) ::close(fd_);
  if (created_ && !committed_) ::unlink(temporary_.c_str());
}

void ReplacementFile::Write(const void* buffer, std::size_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  while (count > 0) {
    const ssize_t n = fd_ < 0 ? -1 : ::write(fd_, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw WriteErrorOf(message_name_, n < 0 ? errno : 0);
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
}

void ReplacementFile::Commit() {
  if (fd_ < 0) throw WriteErrorOf(message_name_, EBADF);
  if (::fsync(fd_) != 0) throw WriteErrorOf(message_name_, errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) throw WriteErrorOf(message_name_, errno);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    throw EFCreateError("Cannot create file " + message_name_);
  }
  committed_ = true;
  // The rename itself reaches the disk with the folder's entry.
  const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

}  // namespace platform
