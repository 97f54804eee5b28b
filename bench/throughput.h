// The typing speed a run measured, and the median of several runs.
#pragma once

#include <algorithm>
#include <vector>

struct Throughput {
  double characters_per_second = 0;
  bool every_byte = false;
};

// The median run's speed; every byte arrived only when it did in every run.
inline Throughput Median(std::vector<Throughput> runs) {
  std::sort(runs.begin(), runs.end(), [](const Throughput& a, const Throughput& b) {
    return a.characters_per_second < b.characters_per_second;
  });
  Throughput median = runs[runs.size() / 2];
  median.every_byte =
      std::all_of(runs.begin(), runs.end(), [](const Throughput& run) { return run.every_byte; });
  return median;
}
