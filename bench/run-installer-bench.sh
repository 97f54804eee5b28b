#!/bin/sh
# The setup program's extraction against unzip, side by side in one run: one archive of 2,000
# files of 25,000 bytes, 50 MB (24,000 random bytes and a line of text each, so that the archive
# itself holds about 50 MB), made with zip, extracted by the ZIP control (as SETUP does,
# "-d -o") into one folder and by `unzip -o` into another, alternately, ROUNDS times (default
# 7) each into a fresh folder. Prints each round and the medians; the folders are compared
# once. The build folder is the first argument (default: build/release-installer); it is
# configured as a release build with the benchmarks when the benchmark is missing there.
#
#   bench/run-installer-bench.sh [BUILD_FOLDER] [ROUNDS]
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/release-installer}
rounds=${2:-7}
bench=$build/bench/installer_unzip_bench

. "$top/bench/configure-if-missing.sh"
configure_if_missing "$top" "$build" "$bench"
cmake --build "$build" -j 6 --target installer_unzip_bench >&2

work=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-unzip-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# ---- The archive: 2,000 files of 25,000 bytes in 20 folders.
mkdir "$work/source"
text="Quillmark types the texts of your dictionaries into any program you work in. "
i=0
while [ "$i" -lt 2000 ]; do
  folder=$work/source/folder$((i % 20))
  mkdir -p "$folder"
  {
    head -c 24000 /dev/urandom
    yes "$text" | head -c 1000
  } >"$folder/file$i.dat"
  i=$((i + 1))
done
(cd "$work/source" && zip -q -r "$work/bench.zip" .)
echo "archive: $(find "$work/source" -type f | wc -l) files," \
  "$(du -sm "$work/source" | cut -f1) MB unpacked, $(du -m "$work/bench.zip" | cut -f1) MB packed"

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", b - a }'; }
# Both timed the same way, from outside, program start included.
run_ours() {
  start=$(now); "$bench" "$work/bench.zip" "$work/ours" >/dev/null; end=$(now)
  ours=$(seconds "$start" "$end")
}
run_unzip() {
  start=$(now); unzip -o -q "$work/bench.zip" -d "$work/unzip"; end=$(now)
  theirs=$(seconds "$start" "$end")
}

ours_times=""
unzip_times=""
round=1
while [ "$round" -le "$rounds" ]; do
  rm -rf "$work/ours" "$work/unzip"
  mkdir "$work/ours" "$work/unzip"
  # Alternate which goes first, so that neither always finds the disk busier.
  if [ $((round % 2)) -eq 1 ]; then
    run_ours
    run_unzip
  else
    run_unzip
    run_ours
  fi
  printf 'round %d: ZIP control %.3f s, unzip -o %.3f s\n' "$round" "$ours" "$theirs"
  ours_times="$ours_times $ours"
  unzip_times="$unzip_times $theirs"
  round=$((round + 1))
done
diff -r "$work/ours" "$work/unzip" >/dev/null && echo "the two folders hold the same files" ||
  echo "THE TWO FOLDERS DIFFER"

median() { echo "$1" | tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ours_median=$(median "$ours_times")
unzip_median=$(median "$unzip_times")
printf 'median: ZIP control %.3f s, unzip -o %.3f s, ratio %.2f (aim: at most 1.5)\n' \
  "$ours_median" "$unzip_median" "$(awk -v a="$ours_median" -v b="$unzip_median" 'BEGIN { print a / b }')"
