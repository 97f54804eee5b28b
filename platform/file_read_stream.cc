#include "platform/file_read_stream.h"

#include <algorithm>

namespace platform {

std::int64_t TFileReadStream::Write(const void*, std::int64_t) { return 0; }

std::int64_t TFileReadStream::Seek(std::int64_t offset, SeekOrigin origin) {
  const std::int64_t here = TFileStream::Seek(0, SeekOrigin::kCurrent);
  const std::int64_t size = TFileStream::Seek(0, SeekOrigin::kEnd);
  const std::int64_t base = origin == SeekOrigin::kBeginning ? 0
                            : origin == SeekOrigin::kCurrent ? here
                                                             : size;
  return TFileStream::Seek(std::clamp<std::int64_t>(base + offset, 0, size),
                           SeekOrigin::kBeginning);
}

}  // namespace platform
