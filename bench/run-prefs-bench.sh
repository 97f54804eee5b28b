#!/bin/sh
# Runs the preferences dialog's benchmark (prefs_dialog_bench) on an X server of its own. The
# build folder is the first argument (default: build/release, the release preset's); it is
# configured (with the benchmarks on) when the benchmark is missing there, and QUILLMRK, its
# hook libraries and the benchmark are built (their output on stderr: stdout is the table).
# --openbox adds a window manager.
#
#   bench/run-prefs-bench.sh [--openbox] [BUILD_FOLDER]
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
window_manager=""
if [ "${1:-}" = "--openbox" ]; then
  window_manager=--openbox
  shift
fi
build=${1:-$top/build/release}
bench=$build/bench/prefs_dialog_bench

. "$top/bench/configure-if-missing.sh"
configure_if_missing "$top" "$build" "$bench"
cmake --build "$build" --target QUILLMRK QM16DLL QM32DLL prefs_dialog_bench >&2
QT_QPA_PLATFORM=xcb exec "$top/tests/x11/with-xvfb.sh" $window_manager "$bench" "$build/bin/QUILLMRK"
