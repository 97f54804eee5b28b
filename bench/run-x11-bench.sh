#!/bin/sh
# Runs the keyboard road's benchmark (x11_road_bench) on an X server of its own. The build
# folder is the first argument (default: build/release, the release preset's); it is
# configured when the benchmark is missing there, and the benchmark is built each time.
# --openbox adds a window manager. Each road's speed is printed beside its aim.
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
window_manager=""
if [ "${1:-}" = "--openbox" ]; then
  window_manager=--openbox
  shift
fi
build=${1:-$top/build/release}
bench=$build/bench/x11_road_bench

. "$top/bench/configure-if-missing.sh"
configure_if_missing "$top" "$build" "$bench"
# Up to date with the sources each time: the figures are those of the program as it is.
cmake --build "$build" --target x11_road_bench >&2
if [ -n "$window_manager" ]; then echo "Window manager: openbox"; else echo "Window manager: none"; fi
exec "$top/tests/x11/with-xvfb.sh" $window_manager "$bench"
