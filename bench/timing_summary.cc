/*
 * Sorts its own copy of the values and reads the figures by position: 4, 1, 3, 2 give median 2.5,
 * worst 4.
 */
#include "bench/timing_summary.h"

#include <algorithm>

namespace app_bench {

Summary Summarize(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  const double median =
      values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  return {median, values.back(), values.size()};
}

}  // namespace app_bench
