#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
if [ -x build/release/bin/QUILLMRK ]; then
  exec build/release/bin/QUILLMRK "$@"
fi
echo "Quillmark's windows are not built yet: this build holds the expansion engine, its"
echo "benchmarks (build/release/bench/qm_bench) and the platform layer."
