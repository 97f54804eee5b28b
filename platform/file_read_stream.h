// A file read from its start to its end, as a dictionary is loaded: read through a buffer of
// its own, with its size taken once when it is opened, so that the position and the size that
// a reader asks for at every record cost no system call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/streams.h"

namespace platform {

class TFileReadStream : public TStream {
 public:
  // Raises EFOpenError "Cannot open file %s".
  explicit TFileReadStream(const std::string& path);
  ~TFileReadStream() override;
  TFileReadStream(const TFileReadStream&) = delete;
  TFileReadStream& operator=(const TFileReadStream&) = delete;

  // A read that fails raises EReadError; at the end it answers fewer bytes.
  std::int64_t Read(void* buffer, std::int64_t count) override;
  // Nothing is written.
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // Within 0 .. the size when opened; answers the new position.
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;

 private:
  int fd_ = -1;
  std::int64_t size_ = 0;
  std::int64_t position_ = 0;
  // buffer_ holds the file's bytes from buffer_start_ on.
  std::vector<char> buffer_;
  std::int64_t buffer_start_ = 0;
};

}  // namespace platform
