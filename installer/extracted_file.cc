#include "installer/extracted_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace installer {
namespace {

// A short name in the final name's folder, so that a file whose name is as long as a folder
// entry may be still gets one.
std::string TemporaryName(const std::string& final_path, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  const auto slash = final_path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : final_path.substr(0, slash);
  return folder + "/.~qm" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(attempt);
}

}  // namespace

ExtractedFile::ExtractedFile(std::string final_path, mode_t mode)
    : final_path_(std::move(final_path)) {
  for (unsigned attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = TemporaryName(final_path_, attempt);
    // Owner-only until the bytes are in: nobody runs or reads a half-written program.
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0 && errno != EEXIST) throw FileWriteFailure{errno};
  }
  if (fd_ < 0) throw FileWriteFailure{EEXIST};
  // The entry's permissions as stored (the umask does not apply, as with any unpacker);
  // never set-id bits.
  if (::fchmod(fd_, mode & 0777) != 0) {
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
    throw FileWriteFailure{error};
  }
}

ExtractedFile::~ExtractedFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(temporary_.c_str());
}

void ExtractedFile::Write(const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd_, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw FileWriteFailure{errno};
    if (n == 0) throw FileWriteFailure{ENOSPC};
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
}

void ExtractedFile::Commit(std::time_t modified) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, {modified, 0}};
  if (::futimens(fd_, times) != 0) throw FileWriteFailure{errno};
  const int fd = fd_;
  fd_ = -1;
  // A file system that reports a full disk only when the file is closed is heard here.
  if (::close(fd) != 0) throw FileWriteFailure{errno};
  if (::rename(temporary_.c_str(), final_path_.c_str()) != 0) throw FileWriteFailure{errno};
  committed_ = true;
}

}  // namespace installer
