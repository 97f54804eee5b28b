#!/bin/sh
# Runs the main program's end-to-end benchmark (app_road_bench) on an X server of its own.
# The build folder is the first argument (default: build/release, the release preset's); it
# is configured (with the benchmarks on) when the program or the benchmark is missing there,
# and QUILLMRK, its hook libraries and the benchmark are built (their output on stderr:
# stdout is the table). --openbox adds a window manager.
#
#   bench/run-app-bench.sh [--openbox] [BUILD_FOLDER [BENCH]]
#
# BENCH is app_road_bench (the default) or app_fields_bench (the fill-in forms).
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
window_manager=""
if [ "${1:-}" = "--openbox" ]; then
  window_manager=--openbox
  shift
fi
build=${1:-$top/build/release}
bench_name=${2:-app_road_bench}
bench=$build/bench/$bench_name

if [ ! -x "$build/bin/QUILLMRK" ] || [ ! -x "$bench" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_BENCH=ON -DQM_BUILD_TESTS=OFF >&2
fi
# Up to date with the sources each time: the figures are those of the program as it is.
cmake --build "$build" --target QUILLMRK QM16DLL QM32DLL "$bench_name" >&2
exec "$top/tests/x11/with-xvfb.sh" $window_manager "$bench" "$build/bin/QUILLMRK"
