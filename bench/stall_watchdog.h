// Ends the benchmark when one step waits far beyond any of its own limits: a program that has
// stopped answering (or that holds the X server) would otherwise keep it waiting for ever,
// and a benchmark run unattended must end with a message saying where it stuck.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace app_bench {

class StallWatchdog {
 public:
  explicit StallWatchdog(std::chrono::seconds limit);
  ~StallWatchdog();
  StallWatchdog(const StallWatchdog&) = delete;
  StallWatchdog& operator=(const StallWatchdog&) = delete;

  // A step begins: its time starts now.
  void Step(const std::string& what);

 private:
  void Watch();

  const std::chrono::seconds limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string step_ = "the start";
  std::chrono::steady_clock::time_point deadline_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace app_bench
