#include "platform/replacement_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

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

constexpr std::string_view kTemporaryMark = ".~";

// A name beside target that no other writer uses: the process id and a counter, and a retry
// when the name is taken anyway.
std::string TemporaryName(const std::string& target, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  return target + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
         std::to_string(counter++) + "-" + std::to_string(attempt);
}

// A write that failed, naming the file and the system's reason (a full disk says so).
EWriteError WriteErrorOf(const std::string& name, int error) {
  return EWriteError("Stream write error on " + name + ": " +
                     std::strerror(error != 0 ? error : ENOSPC));
}

bool IsNumber(std::string_view text) {
  return !text.empty() && text.size() <= 9 &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The writer's process id of a name TemporaryName made for the file name; 0 for other names.
pid_t WriterOfTemporary(std::string_view name, std::string_view file_name) {
  if (!name.starts_with(file_name) || !name.substr(file_name.size()).starts_with(kTemporaryMark)) {
    return 0;
  }
  const std::string_view rest = name.substr(file_name.size() + kTemporaryMark.size());
  const std::size_t first = rest.find('-');
  const std::size_t second = first == std::string_view::npos ? first : rest.find('-', first + 1);
  if (second == std::string_view::npos || !IsNumber(rest.substr(0, first)) ||
      !IsNumber(rest.substr(first + 1, second - first - 1)) || !IsNumber(rest.substr(second + 1))) {
    return 0;
  }
  return static_cast<pid_t>(std::stol(std::string(rest.substr(0, first))));
}

// A process that may not be signalled still runs.
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

void RemoveStaleTemporaries(const std::string& target) {
  const std::string resolved = ResolveLink(target);
  const std::string folder = FolderOf(resolved);
  const std::size_t slash = resolved.rfind('/');
  const std::string file_name = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
  if (file_name.empty()) return;
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
  if (!listing) return;
  while (const dirent* item = ::readdir(listing.get())) {
    const std::string name = item->d_name;
    const pid_t writer = WriterOfTemporary(name, file_name);
    if (writer <= 0 || writer == ::getpid() || ProcessRuns(writer)) continue;
    const std::string path = folder + "/" + name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
      continue;
    }
    ::unlink(path.c_str());
  }
}

ReplacementFile::ReplacementFile(const std::string& target, mode_t new_mode)
    : message_name_(target), target_(ResolveLink(target)) {
  RemoveStaleTemporaries(target_);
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

void ReplacementFile::WriteThrough(const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t n = fd_ < 0 ? -1 : ::write(fd_, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      write_error_ = n < 0 ? errno : ENOSPC;
      throw WriteErrorOf(message_name_, write_error_);
    }
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
}

void ReplacementFile::Write(const void* buffer, std::size_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  if (buffer_.empty() && count >= kFileBufferSize) {
    WriteThrough(bytes, count);
    return;
  }
  while (count > 0) {
    const std::size_t take = std::min(count, kFileBufferSize - buffer_.size());
    buffer_.insert(buffer_.end(), bytes, bytes + take);
    bytes += take;
    count -= take;
    if (buffer_.size() == kFileBufferSize) {
      // A block that cannot be written is not written again at the Commit.
      const std::vector<char> block = std::exchange(buffer_, {});
      WriteThrough(block.data(), block.size());
      buffer_.reserve(kFileBufferSize);
    }
  }
}

void ReplacementFile::Commit() {
  if (fd_ < 0) throw WriteErrorOf(message_name_, EBADF);
  // A file that lacks a block that could not be written never takes the target's place.
  if (write_error_ != 0) throw WriteErrorOf(message_name_, write_error_);
  const std::vector<char> last = std::exchange(buffer_, {});
  WriteThrough(last.data(), last.size());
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

std::int64_t ReplacementFileStream::Read(void*, std::int64_t) { return 0; }

std::int64_t ReplacementFileStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  file_.Write(buffer, static_cast<std::size_t>(count));
  position_ += count;
  return count;
}

std::int64_t ReplacementFileStream::Seek(std::int64_t offset, SeekOrigin origin) {
  // Written from the start to the end, the stream's end is where it is.
  const std::int64_t target = origin == SeekOrigin::kBeginning ? offset : position_ + offset;
  return target == position_ ? position_ : -1;
}

}  // namespace platform
