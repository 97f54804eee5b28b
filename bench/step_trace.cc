#include "bench/step_trace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace app_bench {

StepTrace::StepTrace(const std::string& folder) : path_(folder + "/steps.trace") {
  std::ofstream(path_, std::ios::trunc);
  setenv("QM_TRACE_FILE", path_.c_str(), 1);
}

std::vector<TracedStep> StepTrace::TakeNew() {
  std::vector<TracedStep> steps;
  std::ifstream file(path_, std::ios::binary);
  file.seekg(static_cast<std::streamoff>(read_));
  std::string line;
  // Only whole lines: a line being written is read next time.
  while (std::getline(file, line) && !file.eof()) {
    read_ += line.size() + 1;
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    const long long nanoseconds = std::strtoll(line.c_str(), nullptr, 10);
    steps.push_back({std::chrono::steady_clock::time_point(std::chrono::nanoseconds(nanoseconds)),
                     line.substr(space + 1)});
  }
  return steps;
}

void PrintSteps(std::vector<TracedStep> steps, const char* indent) {
  if (steps.empty()) return;
  std::stable_sort(steps.begin(), steps.end(),
                   [](const TracedStep& a, const TracedStep& b) { return a.when < b.when; });
  const auto first = steps.front().when;
  for (const TracedStep& step : steps) {
    std::printf("%s%8.2f ms  %s\n", indent,
                std::chrono::duration<double, std::milli>(step.when - first).count(),
                step.what.c_str());
  }
}

}  // namespace app_bench
