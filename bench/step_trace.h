// The steps a program under benchmark writes to its trace file (QM_TRACE_FILE, one line
// "<steady-clock nanoseconds> <step>" each), read back and laid beside the benchmark's own
// moments: the steady clock is the system's monotonic one in both processes.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace app_bench {

struct TracedStep {
  std::chrono::steady_clock::time_point when;
  std::string what;
};

class StepTrace {
 public:
  // A new, empty trace file in the folder; QM_TRACE_FILE names it for the programs started
  // afterwards.
  explicit StepTrace(const std::string& folder);
  // The steps written since the last call (all of them at the first).
  std::vector<TracedStep> TakeNew();

 private:
  std::string path_;
  std::uintmax_t read_ = 0;
};

// A trace in order of time, the benchmark's own moments among the program's, each as
// milliseconds after the first moment, printed one to a line.
void PrintSteps(std::vector<TracedStep> steps, const char* indent);

}  // namespace app_bench
