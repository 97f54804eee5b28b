// A file read from its start to its end, as a dictionary is loaded: the file stream opened for
// reading only, whose position stays within the size the file had when it was opened.
#pragma once

#include <cstdint>
#include <string>

#include "platform/streams.h"

namespace platform {

class TFileReadStream : public TFileStream {
 public:
  // Raises EFOpenError "Cannot open file %s".
  explicit TFileReadStream(const std::string& path) : TFileStream(path, Mode::kOpenRead) {}

  // Nothing is written.
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // Within 0 .. the size when opened; answers the new position.
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
};

}  // namespace platform
