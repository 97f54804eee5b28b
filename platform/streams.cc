#include "platform/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/exceptions.h"

namespace platform {

std::int64_t TStream::Size() {
  const std::int64_t here = Seek(0, SeekOrigin::kCurrent);
  const std::int64_t end = Seek(0, SeekOrigin::kEnd);
  Seek(here, SeekOrigin::kBeginning);
  return end;
}

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  if (count != 0 && Read(buffer, count) != count) throw EReadError();
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError();
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  std::array<std::uint8_t, 8192> block;
  std::int64_t left = count;
  while (left > 0) {
    const std::int64_t n = std::min<std::int64_t>(left, block.size());
    source.ReadBuffer(block.data(), n);
    WriteBuffer(block.data(), n);
    left -= n;
  }
  return count;
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  if (count <= 0 || position_ >= Length()) return 0;
  const std::int64_t n = std::min(count, Length() - position_);
  std::memcpy(buffer, data_.data() + position_, static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  const std::int64_t end = position_ + count;
  if (end > Length()) data_.resize(static_cast<std::size_t>(end));
  std::memcpy(data_.data() + position_, buffer, static_cast<std::size_t>(count));
  position_ = end;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
  std::int64_t base = 0;
  if (origin == SeekOrigin::kCurrent) base = position_;
  if (origin == SeekOrigin::kEnd) base = Length();
  // A position before the start is not a position; past the end is allowed (a later write
  // fills the gap with zero bytes).
  position_ = std::max<std::int64_t>(0, base + offset);
  return position_;
}

void TMemoryStream::SetSize(std::int64_t size) {
  data_.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, size)));
  position_ = std::min(position_, Length());
}

void TMemoryStream::Clear() {
  data_.clear();
  data_.shrink_to_fit();
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
  source.SetPosition(0);
  const std::int64_t size = source.Size();
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  source.ReadBuffer(bytes.data(), size);
  data_ = std::move(bytes);
  position_ = 0;
}

namespace {

int OpenFlags(TFileStream::Mode mode) {
  switch (mode) {
    case TFileStream::Mode::kOpenRead:
      return O_RDONLY;
    case TFileStream::Mode::kCreate:
      return O_RDWR | O_CREAT | O_TRUNC;
    case TFileStream::Mode::kOpenReadWrite:
      return O_RDWR;
  }
  return O_RDONLY;
}

ssize_t ReadAt(int fd, char* buffer, std::size_t count, std::int64_t offset) {
  ssize_t n = 0;
  do {
    n = ::pread(fd, buffer, count, offset);
  } while (n < 0 && errno == EINTR);
  if (n < 0) throw EReadError();
  return n;
}

}  // namespace

TFileStream::TFileStream(const std::string& path, Mode mode)
    : fd_(::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666)) {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode)) {
    if (fd_ >= 0) ::close(fd_);
    if (mode == Mode::kCreate) throw EFCreateError("Cannot create file " + path);
    throw EFOpenError("Cannot open file " + path);
  }
  size_ = info.st_size;
}

TFileStream::~TFileStream() {
  WritePending();
  ::close(fd_);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  if (pending_ && !WritePending()) return 0;
  auto* out = static_cast<char*>(buffer);
  std::int64_t done = 0;
  while (done < count && position_ < size_) {
    const std::int64_t want = std::min(count - done, size_ - position_);
    const std::int64_t buffer_end = buffer_start_ + static_cast<std::int64_t>(buffer_.size());
    if (position_ >= buffer_start_ && position_ < buffer_end) {
      const std::int64_t take = std::min(want, buffer_end - position_);
      std::memcpy(out + done, buffer_.data() + (position_ - buffer_start_),
                  static_cast<std::size_t>(take));
      done += take;
      position_ += take;
      continue;
    }
    ssize_t n = 0;
    if (want >= static_cast<std::int64_t>(kFileBufferSize)) {
      // A large read goes straight into the caller's memory.
      n = ReadAt(fd_, out + done, static_cast<std::size_t>(want), position_);
      done += n;
      position_ += n;
    } else {
      buffer_.resize(kFileBufferSize);
      n = ReadAt(fd_, buffer_.data(), kFileBufferSize, position_);
      buffer_.resize(static_cast<std::size_t>(n));
      buffer_start_ = position_;
    }
    // The file is shorter now than when it was opened.
    if (n == 0) break;
  }
  return done;
}

bool TFileStream::WriteAt(const char* bytes, std::size_t count, std::int64_t offset) {
  while (count > 0) {
    const ssize_t n = ::pwrite(fd_, bytes, count, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      write_failed_ = true;
      return false;
    }
    bytes += n;
    count -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

bool TFileStream::WritePending() {
  if (!pending_) return !write_failed_;
  pending_ = false;
  if (!WriteAt(buffer_.data(), buffer_.size(), buffer_start_)) {
    buffer_.clear();
    return false;
  }
  // What was written stays as read-ahead: it is the file's bytes.
  return true;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0 || write_failed_) return 0;
  const std::int64_t buffer_end = buffer_start_ + static_cast<std::int64_t>(buffer_.size());
  // The buffer takes bytes that continue its pending ones; anything else starts it anew.
  if (!pending_ || position_ != buffer_end) {
    if (!WritePending()) return 0;
    buffer_.clear();
    buffer_start_ = position_;
    pending_ = true;
  }
  const auto* bytes = static_cast<const char*>(buffer);
  std::int64_t left = count;
  while (left > 0) {
    if (buffer_.empty() && left >= static_cast<std::int64_t>(kFileBufferSize)) {
      // A large write goes straight to the file.
      if (!WriteAt(bytes, static_cast<std::size_t>(left), position_)) return 0;
      position_ += left;
      buffer_start_ = position_;
      break;
    }
    const std::size_t room = kFileBufferSize - buffer_.size();
    const std::size_t take = std::min(static_cast<std::size_t>(left), room);
    buffer_.insert(buffer_.end(), bytes, bytes + take);
    bytes += take;
    left -= static_cast<std::int64_t>(take);
    position_ += static_cast<std::int64_t>(take);
    if (buffer_.size() == kFileBufferSize) {
      if (!WritePending()) return 0;
      buffer_.clear();
      buffer_start_ = position_;
      pending_ = true;
    }
  }
  size_ = std::max(size_, position_);
  return count;
}

std::int64_t TFileStream::Seek(std::int64_t offset, SeekOrigin origin) {
  std::int64_t base = 0;
  if (origin == SeekOrigin::kCurrent) base = position_;
  if (origin == SeekOrigin::kEnd) base = size_;
  if (base + offset < 0) return -1;
  position_ = base + offset;
  return position_;
}

void TFileStream::Flush() {
  if (!WritePending() || ::fsync(fd_) != 0) throw EWriteError();
}

std::string ReadFileBytes(const std::string& path) {
  TFileStream file(path, TFileStream::Mode::kOpenRead);
  std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(0, file.Size())), '\0');
  file.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  return bytes;
}

}  // namespace platform
