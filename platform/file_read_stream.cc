#include "platform/file_read_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/exceptions.h"

namespace platform {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

TFileReadStream::TFileReadStream(const std::string& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode)) {
    if (fd_ >= 0) ::close(fd_);
    throw EFOpenError("Cannot open file " + path);
  }
  size_ = info.st_size;
}

TFileReadStream::~TFileReadStream() { ::close(fd_); }

std::int64_t TFileReadStream::Read(void* buffer, std::int64_t count) {
  auto* out = static_cast<char*>(buffer);
  std::int64_t done = 0;
  while (done < count && position_ < size_) {
    const std::int64_t buffer_end = buffer_start_ + static_cast<std::int64_t>(buffer_.size());
    if (position_ < buffer_start_ || position_ >= buffer_end) {
      // The next block, read from where the position is.
      buffer_.resize(kBlockSize);
      ssize_t n = 0;
      do {
        n = ::pread(fd_, buffer_.data(), kBlockSize, position_);
      } while (n < 0 && errno == EINTR);
      if (n < 0) {
        buffer_.clear();
        throw EReadError();
      }
      buffer_.resize(static_cast<std::size_t>(n));
      buffer_start_ = position_;
      // The file is shorter now than when it was opened.
      if (n == 0) break;
      continue;
    }
    const std::int64_t take = std::min(count - done, buffer_end - position_);
    std::memcpy(out + done, buffer_.data() + (position_ - buffer_start_),
                static_cast<std::size_t>(take));
    done += take;
    position_ += take;
  }
  return done;
}

std::int64_t TFileReadStream::Write(const void*, std::int64_t) { return 0; }

std::int64_t TFileReadStream::Seek(std::int64_t offset, SeekOrigin origin) {
  std::int64_t base = 0;
  if (origin == SeekOrigin::kCurrent) base = position_;
  if (origin == SeekOrigin::kEnd) base = size_;
  position_ = std::clamp<std::int64_t>(base + offset, 0, size_);
  return position_;
}

}  // namespace platform
