#include "dll32/running_hook_calls.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "dll32/reports.h"

namespace hook_library {
namespace {

// Every call on every thread, and those of this thread (a hook procedure may reach the main
// window on its own thread, whose handler may turn the filter off).
constinit std::atomic<int> runningCalls{0};
thread_local int callsOnThisThread = 0;

// A call may send a report or two, each waiting at most kReportTimeoutMs.
constexpr std::chrono::milliseconds kLongestWait{4 * kReportTimeoutMs};

}  // namespace

RunningHookCall::RunningHookCall() {
  ++callsOnThisThread;
  ++runningCalls;
}

RunningHookCall::~RunningHookCall() {
  --runningCalls;
  --callsOnThisThread;
}

void AwaitHookCallsElsewhere() {
  const auto end = std::chrono::steady_clock::now() + kLongestWait;
  while (runningCalls.load() > callsOnThisThread && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace hook_library
