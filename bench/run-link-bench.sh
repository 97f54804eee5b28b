#!/bin/sh
# Runs QM5LINK's benchmarks. Without --x11: the in-process one (link_engine_bench), what the
# auto-replace word logic adds to each key the user types, with AutoReplace on and off side by
# side, and the cost of one lookup in a 10,000-entry dictionary (a keyword, a miss,
# AutoComplete's third entry). With --x11: the end-to-end one (link_road_bench) on an X server
# of its own, QUILLMRK with QM5LINK and xterm: the ending key's release to the last byte of a
# 200-character replacement, pasted and typed, and the delay of an ordinary key with
# AutoReplace on and off; --openbox adds a window manager.
# The build folder is the last argument (default: build/release); it is configured with the
# benchmarks on when the benchmark is missing there, and what it runs is built (the build's
# output on stderr: stdout is the table).
#
#   bench/run-link-bench.sh [--x11 [--openbox]] [BUILD_FOLDER]
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
x11=""
window_manager=""
if [ "${1:-}" = "--x11" ]; then
  x11=yes
  shift
  if [ "${1:-}" = "--openbox" ]; then
    window_manager=--openbox
    shift
  fi
fi
build=${1:-$top/build/release}
bench=$build/bench/$([ -n "$x11" ] && echo link_road_bench || echo link_engine_bench)

. "$top/bench/configure-if-missing.sh"
configure_if_missing "$top" "$build" "$bench"
if [ -n "$x11" ]; then
  cmake --build "$build" --target QUILLMRK QM16DLL QM32DLL QM5LINK link_road_bench >&2
  exec "$top/tests/x11/with-xvfb.sh" $window_manager "$bench" "$build/bin/QUILLMRK"
fi
cmake --build "$build" --target link_engine_bench >&2
exec "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
