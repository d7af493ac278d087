#!/usr/bin/env bash
# Builds brumo and runs every test: the unit tests and end-to-end cases in a
# plain build, then again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
jobs=$(nproc)

echo "== tests (build/)"
ctest --test-dir build --output-on-failure -j "$jobs"
cat build/programs-summary.txt build/programs-gc-stress-summary.txt

echo "== tests under address and undefined-behaviour sanitizers (build-asan/)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRUMO_SANITIZE=ON -DBRUMO_BENCH=OFF > /dev/null
cmake --build build-asan
# The collector scans memory the sanitizer would call out of bounds.
export ASAN_OPTIONS=detect_leaks=0:detect_stack_use_after_return=0
ctest --test-dir build-asan --output-on-failure -j "$jobs" -E gc_stress
cat build-asan/programs-summary.txt

echo "== all tests passed"
