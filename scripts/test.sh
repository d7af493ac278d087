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
# The collector scans memory the sanitizer would call out of bounds, and
# LLVM's option registry keeps blocks to the end; the build already runs the
# test programs to list their tests, so the options come first. The linker
# inside build puts its own signal stack on the thread, which the sanitizer
# would then fail to unmap at the thread's end.
export ASAN_OPTIONS=detect_leaks=0:detect_stack_use_after_return=0:use_sigaltstack=0
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRUMO_SANITIZE=ON -DBRUMO_SANITIZE_PROGRAMS=ON -DBRUMO_BENCH=OFF > /dev/null
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure -j "$jobs" -E gc_stress
cat build-asan/programs-summary.txt

# A fixed seed makes the fuzzing of one commit repeatable; BRUMO_FUZZ_SEED=0
# picks a random one and BRUMO_FUZZ_SCALE=<n> fuzzes n times as long.
fuzz_seed=${BRUMO_FUZZ_SEED:-1}
fuzz_scale=${BRUMO_FUZZ_SCALE:-1}
echo "== fuzzing: the parser about 60 s, the hex and Base64 decoders 15 s and the time readers 5 s; the ZIP/gzip, image, JSON and CSV readers about 20 s each, times $fuzz_scale (build-fuzz/, clang, seed $fuzz_seed)"
cmake -S . -B build-fuzz -G Ninja -DBRUMO_FUZZ=ON -DBRUMO_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > /dev/null
cmake --build build-fuzz --target parser_fuzz codec_fuzz zeit_fuzz db_time_fuzz zip_fuzz image_fuzz json_fuzz csv_fuzz
# fuzz NAME SECONDS CORPUS [libFuzzer flags...]
fuzz() {
  local name=$1 seconds=$2 corpus=$3
  shift 3
  local work
  work=$(mktemp -d)
  if ! ASAN_OPTIONS=detect_leaks=0 "build-fuzz/tests/fuzz/$name" \
      -max_total_time="$((seconds * fuzz_scale))" -seed="$fuzz_seed" -rss_limit_mb=2048 -artifact_prefix="build-fuzz/$name-" "$@" "$work" "$corpus" \
      > "build-fuzz/$name.log" 2>&1; then
    tail -40 "build-fuzz/$name.log"
    echo "$name found a failure; the input is in build-fuzz/ ($name-crash-*, -timeout-*, -oom-*)"
    exit 1
  fi
  rm -rf "$work"
  echo "$name: $(tail -1 "build-fuzz/$name.log")"
}
# The codecs and the time readers (zeit's RFC 3339 texts and date patterns,
# db's date columns) ride in the parser's lane, which is the shorter one:
# both lanes take 80 s. The time readers' inputs are short texts, which a
# few seconds cover millions of times.
fuzz_parser() {
  fuzz parser_fuzz 60 tests/fuzz/corpus -max_len=4096 -dict=tests/fuzz/brumo.dict
  fuzz codec_fuzz 15 tests/fuzz/corpus_codec -max_len=4096
  fuzz zeit_fuzz 3 tests/fuzz/corpus_zeit -max_len=4096
  fuzz db_time_fuzz 2 tests/fuzz/corpus_zeit -max_len=4096
}
fuzz_readers() {
  fuzz zip_fuzz 20 tests/fuzz/corpus_zip -max_len=65536
  # A forged size must not make one input decode for long.
  fuzz image_fuzz 20 tests/fuzz/corpus_image -max_len=65536 -timeout=10
  fuzz json_fuzz 20 tests/fuzz/corpus_json -max_len=65536
  fuzz csv_fuzz 20 tests/fuzz/corpus_csv -max_len=65536
}
# A fuzzer keeps one core busy for its time: with two cores the parser and
# the readers fuzz side by side, each as long as alone.
if [ "$jobs" -ge 2 ]; then
  fuzz_parser & parser=$!
  fuzz_readers & readers=$!
  failed=0
  wait "$parser" || failed=1
  wait "$readers" || failed=1
  [ "$failed" -eq 0 ] || exit 1
else
  fuzz_parser
  fuzz_readers
fi

echo "== all tests passed"
