#include "platform/x11/x11_injection_queue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace platform::x11 {

InjectionQueue::InjectionQueue() : wake_fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

InjectionQueue::~InjectionQueue() {
  if (wake_fd_ >= 0) close(wake_fd_);
}

void InjectionQueue::Push(InjectedKey key) {
  bool was_empty = false;
  {
    std::lock_guard lock(mutex_);
    was_empty = keys_.empty();
    keys_.push_back(key);
  }
  if (was_empty) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
  }
}

std::vector<InjectedKey> InjectionQueue::TakeAll() {
  // The wake-up is taken first: a key pushed after it wakes the watcher again.
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t read_bytes = read(wake_fd_, &count, sizeof count);
  std::vector<InjectedKey> keys;
  std::lock_guard lock(mutex_);
  keys.swap(keys_);
  return keys;
}

bool InjectionQueue::empty() const {
  std::lock_guard lock(mutex_);
  return keys_.empty();
}

}  // namespace platform::x11
