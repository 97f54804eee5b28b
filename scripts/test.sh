#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors) and runs every test: the fuzz targets for a
# short fixed time, then the unit, window and end-to-end tests through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset ci
cmake --build --preset ci
scripts/run-fuzzers.sh build/ci "${QM_FUZZ_SECONDS:-30}"
ctest --preset ci -j "$(nproc)"
