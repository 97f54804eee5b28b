#include "bench/stall_watchdog.h"

#include <unistd.h>

#include <cstdio>

namespace app_bench {

// The exit status of a benchmark that stuck.
constexpr int kStuck = 3;

StallWatchdog::StallWatchdog(std::chrono::seconds limit)
    : limit_(limit), deadline_(std::chrono::steady_clock::now() + limit) {
  thread_ = std::thread([this] { Watch(); });
}

StallWatchdog::~StallWatchdog() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_one();
  thread_.join();
}

void StallWatchdog::Step(const std::string& what) {
  {
    std::lock_guard lock(mutex_);
    step_ = what;
    deadline_ = std::chrono::steady_clock::now() + limit_;
  }
  changed_.notify_one();
}

void StallWatchdog::Watch() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout &&
        std::chrono::steady_clock::now() >= deadline_ && !stopping_) {
      std::fprintf(stderr,
                   "app_road_bench: no progress for %lld s in %s: the program or the X server "
                   "stopped answering\n",
                   static_cast<long long>(limit_.count()), step_.c_str());
      // The main thread is stuck and cannot unwind; the X server's end takes the programs
      // started on it with it.
      _exit(kStuck);
    }
  }
}

}  // namespace app_bench
