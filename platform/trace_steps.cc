#include "platform/trace_steps.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

// The trace file, opened once for appending; -1 without one.
int TraceFile() {
  static const int fd = [] {
    const char* path = std::getenv("QM_TRACE_FILE");
    if (path == nullptr || *path == '\0') return -1;
    return open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  }();
  return fd;
}

}  // namespace

bool TracingSteps() { return TraceFile() >= 0; }

void TraceStep(std::string_view step) {
  const int fd = TraceFile();
  if (fd < 0) return;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::string line = std::to_string(std::chrono::nanoseconds(now).count());
  line += ' ';
  line += step;
  line += '\n';
  // One write per line: lines of several threads never mix.
  [[maybe_unused]] const ssize_t written = write(fd, line.data(), line.size());
}

}  // namespace platform
