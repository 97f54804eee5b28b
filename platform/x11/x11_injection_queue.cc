#include "platform/x11/x11_injection_queue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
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
    ++in_flight_;
  }
  if (was_empty) Wake();
}

void InjectionQueue::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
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

std::size_t InjectionQueue::in_flight() const {
  std::lock_guard lock(mutex_);
  return in_flight_;
}

void InjectionQueue::Played(std::size_t count) {
  {
    std::lock_guard lock(mutex_);
    in_flight_ -= std::min(count, in_flight_);
  }
  // Under a lock of its own (the listener may ask how many keys are in flight): it is not
  // called once it has been taken away.
  std::lock_guard lock(listener_mutex_);
  if (played_listener_) played_listener_();
}

void InjectionQueue::SetPlayedListener(std::function<void()> listener) {
  std::lock_guard lock(listener_mutex_);
  played_listener_ = std::move(listener);
}

}  // namespace platform::x11
