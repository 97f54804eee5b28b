#!/bin/sh
# Runs the keyboard road's benchmark (x11_road_bench) on an X server of its own. The build
# folder is the first argument (default: build/release, the release preset's); it is
# configured and the benchmark built there when the program is missing. --openbox adds a
# window manager. Each road's speed is printed beside its aim.
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
window_manager=""
if [ "${1:-}" = "--openbox" ]; then
  window_manager=--openbox
  shift
fi
build=${1:-$top/build/release}
bench=$build/bench/x11_road_bench

if [ ! -x "$bench" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_BENCH=ON -DQM_BUILD_TESTS=OFF
  cmake --build "$build" --target x11_road_bench
fi
if [ -n "$window_manager" ]; then echo "Window manager: openbox"; else echo "Window manager: none"; fi
exec "$top/tests/x11/with-xvfb.sh" $window_manager "$bench"
