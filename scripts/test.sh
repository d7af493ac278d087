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

echo "== parser fuzzing, about 60 s (build-fuzz/, clang)"
cmake -S . -B build-fuzz -G Ninja -DBRUMO_FUZZ=ON -DBRUMO_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > /dev/null
cmake --build build-fuzz --target parser_fuzz
fuzz_work=$(mktemp -d)
if ! ASAN_OPTIONS=detect_leaks=0 build-fuzz/tests/fuzz/parser_fuzz -max_total_time=60 -max_len=4096 \
    -rss_limit_mb=2048 -dict=tests/fuzz/brumo.dict -artifact_prefix=build-fuzz/ \
    "$fuzz_work" tests/fuzz/corpus > build-fuzz/fuzz.log 2>&1; then
  tail -40 build-fuzz/fuzz.log
  echo "parser fuzzing found a failure; the input is in build-fuzz/ (crash-*, timeout-*, oom-*)"
  exit 1
fi
rm -rf "$fuzz_work"
tail -1 build-fuzz/fuzz.log

echo "== all tests passed"
