// Micro-benchmarks of the value layer's hot paths: list indexing, text
// equality and name lookup.
#include "internal/runtime/environment.h"
#include "internal/runtime/index.h"
#include "internal/runtime/text.h"
#include "internal/runtime/value.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace brumo::runtime {
namespace {

// Times three operations: ReadFromIndex on a list and a text, ValuesEqual on pairs of texts, and
// Environment::Get through nested scopes. The inputs are built before the state loop, so only the
// operation itself is measured, and its result goes through DoNotOptimize so that the compiler
// cannot drop the call. The equality cases differ only in the two strings they prepare and share
// textEqual for the loop.
const lexer::Position benchPos{"bench.brm", 1, 1};

static void BM_ListIndex(benchmark::State& state) {
  ValueVector items;
  for (int64_t i = 0; i < 1000; i++) items.push_back(Value::SmallGanz(i));
  Value list = NewList(std::move(items));
  int64_t i = 0;
  for (auto _ : state) {
    auto r = ReadFromIndex(list, Value::SmallGanz(i), benchPos);
    benchmark::DoNotOptimize(r);
    // Wraps at the item count, so the index runs 0 to 999, starts over and never leaves the list.
    i = (i + 1) % 1000;
  }
}
BENCHMARK(BM_ListIndex);

static void BM_TextIndexAscii(benchmark::State& state) {
  Value text = NewString(std::string(1000, 'x'));
  int64_t i = 0;
  for (auto _ : state) {
    auto r = ReadFromIndex(text, Value::SmallGanz(i), benchPos);
    benchmark::DoNotOptimize(r);
    i = (i + 1) % 1000;
  }
}
BENCHMARK(BM_TextIndexAscii);

// Two records with the same or different content; the argument is the length.
static void textEqual(benchmark::State& state, const std::string& a, const std::string& b) {
  Value x = NewString(a);
  Value y = NewString(b);
  for (auto _ : state) benchmark::DoNotOptimize(ValuesEqual(x, y));
}

static void BM_TextEqualAsciiSame(benchmark::State& state) {
  std::string s(state.range(0), 'a');
  textEqual(state, s, s);
}
BENCHMARK(BM_TextEqualAsciiSame)->Arg(8)->Arg(256);

static void BM_TextEqualAsciiDiffer(benchmark::State& state) {
  std::string s(state.range(0), 'a');
  std::string t = s;
  // Only the last byte differs and the lengths match, so neither the length nor an early byte
  // tells the two apart.
  t.back() = 'b';
  textEqual(state, s, t);
}
BENCHMARK(BM_TextEqualAsciiDiffer)->Arg(8)->Arg(256);

static void BM_TextEqualUmlautSame(benchmark::State& state) {
  std::string s;
  // The argument counts letters, not bytes: "ä" takes two bytes in UTF-8, so Arg(8) gives 16
  // bytes.
  for (int64_t i = 0; i < state.range(0); i++) s += "ä";
  textEqual(state, s, s);
}
BENCHMARK(BM_TextEqualUmlautSame)->Arg(8)->Arg(256);

// Unequal Latin texts with umlauts: settled by bytes, no normalisation.
static void BM_TextEqualUmlautDiffer(benchmark::State& state) {
  std::string s;
  for (int64_t i = 0; i < state.range(0); i++) s += "ä";
  // Cuts exactly one two-byte "ä" and adds a two-byte "ö", which keeps both texts equally long.
  std::string t = s.substr(0, s.size() - 2) + "ö";
  textEqual(state, s, t);
}
BENCHMARK(BM_TextEqualUmlautDiffer)->Arg(8)->Arg(256);

// Equal only after normalisation: the slow path.
static void BM_TextEqualNfc(benchmark::State& state) {
  std::string pre, dec;
  for (int64_t i = 0; i < state.range(0); i++) {
    // Two bytes here against three for the decomposed form: 16 and 24 bytes at Arg(8).
    pre += "\u00E4";
    dec += "a\u0308";
  }
  textEqual(state, pre, dec);
}
BENCHMARK(BM_TextEqualNfc)->Arg(8)->Arg(256);

static void BM_EnvLookupGlobal(benchmark::State& state) {
  Environment* global = NewEnvironment();
  std::vector<std::string> names;
  for (int i = 0; i < 60; i++) names.push_back("name" + std::to_string(i));
  for (const std::string& n : names) global->Define(n, Value::SmallGanz(1));
  // The names are defined two scopes further out, and "x" is not among those looked up, so no
  // lookup ends in the inner scope.
  Environment* inner = global->NewChild()->NewChild();
  inner->Define("x", Nichts);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(inner->Get(names[i]));
    i = (i + 1) % names.size();
  }
}
BENCHMARK(BM_EnvLookupGlobal);

}  // namespace
}  // namespace brumo::runtime
