#include "dll32/running_hook_calls.h"

#include <pthread.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "dll32/reports.h"

namespace hook_library {
namespace {

// The threads inside a hook procedure, one slot per call (0: a free slot), so that the
// caller's own thread is told apart: a hook procedure may reach the main window on its own
// thread, whose handler may turn the filter off. No thread-local variable: a library that is
// loaded and unloaded again must leave no thread-local storage behind. Calls beyond the
// slots are counted alone, as running elsewhere.
constexpr std::size_t kSlots = 16;
constinit std::array<std::atomic<std::uint64_t>, kSlots> runningOn{};
constinit std::atomic<int> unrecorded{0};

// A call may send a report or two, each waiting at most kReportTimeoutMs.
constexpr std::chrono::milliseconds kLongestWait{4 * kReportTimeoutMs};

std::uint64_t ThisThread() { return static_cast<std::uint64_t>(::pthread_self()); }

bool CallsElsewhere() {
  if (unrecorded.load() > 0) return true;
  const std::uint64_t self = ThisThread();
  for (const auto& slot : runningOn) {
    const std::uint64_t thread = slot.load();
    if (thread != 0 && thread != self) return true;
  }
  return false;
}

}  // namespace

RunningHookCall::RunningHookCall() : slot_(kSlots) {
  const std::uint64_t self = ThisThread();
  for (std::size_t i = 0; i < kSlots; ++i) {
    std::uint64_t free = 0;
    if (runningOn[i].compare_exchange_strong(free, self)) {
      slot_ = i;
      return;
    }
  }
  ++unrecorded;
}

RunningHookCall::~RunningHookCall() {
  if (slot_ < kSlots) {
    runningOn[slot_] = 0;
  } else {
    --unrecorded;
  }
}

void AwaitHookCallsElsewhere() {
  const auto end = std::chrono::steady_clock::now() + kLongestWait;
  while (CallsElsewhere() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace hook_library
