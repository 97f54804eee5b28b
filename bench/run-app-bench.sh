#!/bin/sh
# Runs the main program's end-to-end benchmark (app_road_bench) on an X server of its own.
# The build folder is the first argument (default: build/release, the release preset's); it
# is configured (with the benchmarks on) when the program or the benchmark is missing there,
# and QUILLMRK, its hook libraries and the benchmark are built (their output on stderr:
# stdout is the table). --openbox adds a window manager. --editor runs the entry editor's and
# the entry commands' benchmark (entry_editor_bench) in its place, --fields the fill-in
# forms' (app_fields_bench).
#
#   bench/run-app-bench.sh [--editor | --fields] [--openbox] [BUILD_FOLDER]
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
bench_name=app_road_bench
case "${1:-}" in
--editor)
  bench_name=entry_editor_bench
  shift
  ;;
--fields)
  bench_name=app_fields_bench
  shift
  ;;
esac
window_manager=""
if [ "${1:-}" = "--openbox" ]; then
  window_manager=--openbox
  shift
fi
build=${1:-$top/build/release}
bench=$build/bench/$bench_name

. "$top/bench/configure-if-missing.sh"
configure_if_missing "$top" "$build" "$build/bin/QUILLMRK" "$bench"
# Up to date with the sources each time: the figures are those of the program as it is.
cmake --build "$build" --target QUILLMRK QM16DLL QM32DLL "$bench_name" >&2
exec "$top/tests/x11/with-xvfb.sh" $window_manager "$bench" "$build/bin/QUILLMRK"
