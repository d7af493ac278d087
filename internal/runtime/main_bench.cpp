// Entry of the runtime micro-benchmarks: the collector and GMP's memory
// functions are set up before any benchmark allocates. The other *_bench.cpp
// files of this folder only register benchmarks.
#include "internal/platform/platform.h"
#include "internal/runtime/numbers.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
  brumo::platform::InitCollector();
  brumo::runtime::InitNumbers();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
