// Waiting on something another process does: the condition is asked again after each short
// pause, and the moment it was first seen to hold is the answer.
#pragma once

#include <chrono>
#include <optional>
#include <thread>

namespace app_bench {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

template <typename Condition>
std::optional<Clock::time_point> PollUntil(Condition condition, std::chrono::milliseconds limit,
                                           std::chrono::microseconds pause = 200us) {
  const Clock::time_point end = Clock::now() + limit;
  for (;;) {
    if (condition()) return Clock::now();
    if (Clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(pause);
  }
}

inline double Milliseconds(Clock::duration span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

}  // namespace app_bench
