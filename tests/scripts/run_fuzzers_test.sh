#!/usr/bin/env bash
# scripts/run-fuzzers.sh against a build folder of stand-in fuzz targets: every target of
# fuzz/ is run seeded with its own corpus, and a target without a corpus fails the run.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A stand-in target: its first folder argument is the corpus it writes to, the folders after
# it are the seeds it is given; it reports how many seeds it was given, none included.
make_target() {
  mkdir -p "$1/fuzz"
  cat >"$1/fuzz/$2" <<'TARGET'
#!/usr/bin/env bash
folders=()
for argument in "$@"; do [ -d "$argument" ] && folders+=("$argument"); done
count=0
for seeds in "${folders[@]:1}"; do count=$((count + $(ls -A "$seeds" | wc -l))); done
echo "stat::number_of_executed_units: $count"
TARGET
  chmod +x "$1/fuzz/$2"
}

# Every fuzz target the build makes, by its source's name.
for source in "$top"/fuzz/fuzz_*.cc; do
  make_target "$work/all" "$(basename "$source" .cc)"
done
if ! output=$("$top/scripts/run-fuzzers.sh" "$work/all" 1 2>&1); then
  fail "the fuzz targets of fuzz/ were not all run seeded: $output"
fi
for source in "$top"/fuzz/fuzz_*.cc; do
  name=$(basename "$source" .cc)
  grep -q "^  $name: stat::number_of_executed_units: [1-9]" <<<"$output" || fail "$name unseeded"
done

# A target whose corpus is missing fails the run and is named.
make_target "$work/missing" fuzz_without_corpus
if output=$("$top/scripts/run-fuzzers.sh" "$work/missing" 1 2>&1); then
  fail "a target without a corpus passed: $output"
fi
grep -q "fuzz_without_corpus" <<<"$output" || fail "the target without a corpus is not named"

[ "$failures" -eq 0 ] && echo "run-fuzzers: all cases passed"
exit $((failures > 0))
