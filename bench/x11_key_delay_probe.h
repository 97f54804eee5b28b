// Watches the X server take each key press (XInput2) and a window get it, on a connection
// of its own, and notes the time between: the delay a keyboard grab adds to every key.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/win_types.h"

namespace platform::x11::testing {

class KeyDelayProbe {
 public:
  // Watches the window and every window inside it.
  explicit KeyDelayProbe(HWND window);
  ~KeyDelayProbe();
  KeyDelayProbe(const KeyDelayProbe&) = delete;
  KeyDelayProbe& operator=(const KeyDelayProbe&) = delete;

  // One per key the window got, in milliseconds.
  std::vector<double> delays_ms();

 private:
  struct Watch;
  std::unique_ptr<Watch> watch_;
};

// The median and the 99th percentile of the delays measured, in milliseconds.
struct DelayFigures {
  double median = 0;
  double p99 = 0;
  std::size_t keys = 0;
};
DelayFigures FiguresOf(std::vector<double> delays_ms);

}  // namespace platform::x11::testing
