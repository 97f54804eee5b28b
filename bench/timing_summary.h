// The figures of repeated runs: single runs vary with other work on the machine, so the
// median says what to expect and the worst what a user may meet.
#pragma once

#include <cstddef>
#include <vector>

namespace app_bench {

struct Summary {
  double median = 0;
  double worst = 0;
  std::size_t runs = 0;
};

// "Worst" is the largest value. No runs give a summary of none.
Summary Summarize(std::vector<double> values);

}  // namespace app_bench
