// Micro-benchmarks of number arithmetic and comparison: the inline paths on
// small ganz and komma against the object paths of big ganz and dezimal.
#include "internal/numbers/dezimal.h"
#include "internal/runtime/arith.h"
#include "internal/runtime/numbers.h"
#include "internal/runtime/value.h"

#include <benchmark/benchmark.h>

namespace brumo::runtime {

using namespace numbers;
namespace {

Value bigGanz() {
  // 2^100, built through the operators so that it is a BigGanz.
  return *ApplyBinary(NumOp::Pow, Value::SmallGanz(2), Value::SmallGanz(100));
}

// ParseDezimal yields a result holding a pointer. The single dereference takes that pointer out
// unchecked, so the text must be a well-formed literal.
Value dezimal(std::string_view text) { return NewDezimal(*ParseDezimal(text)); }

// The caller builds both operands before the loop starts, so parsing a dezimal or raising 2 to the
// 100th is not timed. Each pass measures the operator alone, including whatever it allocates for
// its result.
void runOp(benchmark::State& state, NumOp op, Value a, Value b) {
  for (auto _ : state) {
    // Makes the operands opaque to the optimizer. Without this, constants such as 5 < 7 could be
    // folded and the loop would time nothing.
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    auto r = ApplyBinaryInline(op, a, b);
    benchmark::DoNotOptimize(r);
  }
}

void BM_AddSmallGanz(benchmark::State& s) {
  runOp(s, NumOp::Add, Value::SmallGanz(123456), Value::SmallGanz(654321));
}
void BM_AddKomma(benchmark::State& s) {
  runOp(s, NumOp::Add, Value::Komma(1.25), Value::Komma(2.5));
}
void BM_AddGanzKomma(benchmark::State& s) {
  runOp(s, NumOp::Add, Value::SmallGanz(3), Value::Komma(2.5));
}
// Both operands are inline, but INT64_MAX + 1 is 2^63 and no longer fits int64, so each pass takes
// the overflow exit and builds a BigGanz.
void BM_AddOverflowToBig(benchmark::State& s) {
  runOp(s, NumOp::Add, Value::SmallGanz(INT64_MAX), Value::SmallGanz(1));
}
void BM_AddBigGanz(benchmark::State& s) { runOp(s, NumOp::Add, bigGanz(), bigGanz()); }
void BM_AddDezimal(benchmark::State& s) {
  runOp(s, NumOp::Add, dezimal("12.50"), dezimal("0.125"));
}
// Dividing two ganz gives a dezimal, so this times a rounded, non-terminating quotient although
// both operands are small.
void BM_DivGanz(benchmark::State& s) {
  runOp(s, NumOp::Div, Value::SmallGanz(1), Value::SmallGanz(3));
}
void BM_LessSmallGanz(benchmark::State& s) {
  runOp(s, NumOp::Less, Value::SmallGanz(5), Value::SmallGanz(7));
}
void BM_LessKomma(benchmark::State& s) {
  runOp(s, NumOp::Less, Value::Komma(5.5), Value::Komma(7.25));
}
void BM_LessGanzDezimal(benchmark::State& s) {
  runOp(s, NumOp::Less, Value::SmallGanz(5), dezimal("7.25"));
}
void BM_LessBigGanz(benchmark::State& s) { runOp(s, NumOp::Less, bigGanz(), Value::SmallGanz(7)); }
// Calls NumbersEqual directly instead of an operator, hence its own loop. The ganz 7 and the komma
// 7.0 are equal across kinds.
void BM_EqualGanzKomma(benchmark::State& s) {
  Value a = Value::SmallGanz(7), b = Value::Komma(7.0);
  for (auto _ : s) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(NumbersEqual(a, b));
  }
}

BENCHMARK(BM_AddSmallGanz);
BENCHMARK(BM_AddKomma);
BENCHMARK(BM_AddGanzKomma);
BENCHMARK(BM_AddOverflowToBig);
BENCHMARK(BM_AddBigGanz);
BENCHMARK(BM_AddDezimal);
BENCHMARK(BM_DivGanz);
BENCHMARK(BM_LessSmallGanz);
BENCHMARK(BM_LessKomma);
BENCHMARK(BM_LessGanzDezimal);
BENCHMARK(BM_LessBigGanz);
BENCHMARK(BM_EqualGanzKomma);

}  // namespace
}  // namespace brumo::runtime
