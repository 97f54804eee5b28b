#!/bin/sh
# Runs QM5LINK's in-process benchmark (link_engine_bench): what the auto-replace word logic
# adds to each key the user types, with AutoReplace on and off side by side, and the cost of
# one lookup in a 10,000-entry dictionary (a keyword, a miss, AutoComplete's third entry).
# The build folder is the first argument (default: build/release); it is configured with the
# benchmarks on when the benchmark is missing there, and the benchmark is built (its output on
# stderr: stdout is the table).
#
#   bench/run-link-bench.sh [BUILD_FOLDER]
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/release}
bench=$build/bench/link_engine_bench

if [ ! -x "$bench" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_BENCH=ON -DQM_BUILD_TESTS=OFF >&2
fi
cmake --build "$build" --target link_engine_bench >&2
exec "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
