// Moments of a road (the text on the clipboard, the paste key played, the target's request for
// the selection), written for the benchmarks: when the environment variable QM_TRACE_FILE names
// a file, each step appends one line "<steady-clock nanoseconds> <step>" to it. The steady
// clock is the system's monotonic one, the same in every process, so a benchmark can lay the
// steps beside its own moments. Without the variable a step costs one test of a flag.
#pragma once

#include <string_view>

namespace platform {

void TraceStep(std::string_view step);
// Whether steps are written: a step whose text costs something to make is made only then.
bool TracingSteps();

}  // namespace platform
