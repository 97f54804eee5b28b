#!/usr/bin/env bash
# Runs every fuzz target of a build folder for a fixed time each, seeded with the corpus
# kept in fuzz/corpus/<target>/. A crash, leak or sanitizer report fails the run, and so does a
# target without seeds there.
set -euo pipefail
build=${1:?build folder}
seconds=${2:-30}
top=$(cd "$(dirname "$0")/.." && pwd)

shopt -s nullglob
for fuzzer in "$build"/fuzz/fuzz_*; do
  name=$(basename "$fuzzer")
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  seeds=$top/fuzz/corpus/$name
  if [ -z "$(ls -A "$seeds" 2>/dev/null)" ]; then
    echo "fuzz target $name has no seeds in fuzz/corpus/$name"
    exit 1
  fi
  echo "fuzzing $name for ${seconds}s"
  "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/" \
    "$work" "$seeds" >"$work/log" 2>&1 || {
    tail -n 60 "$work/log"
    echo "fuzz target $name failed"
    exit 1
  }
  grep -E '^stat::number_of_executed_units' "$work/log" | sed "s/^/  $name: /"
  rm -rf "$work"
  trap - EXIT
done
